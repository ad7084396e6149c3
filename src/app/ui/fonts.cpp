/*
 * Registers the bundled fonts on first use and builds QFont objects from the first preferred
 * family that Qt knows. Both font functions load the files before they look up a family, since the
 * lookup sees only what is registered by then.
 */
#include "app/ui/fonts.h"

#include <QDir>
#include <QFontDatabase>

#include "app/ui/app_paths.h"

namespace vendello::app {

namespace {

bool g_fonts_loaded = false;

QString first_known_family(std::initializer_list<const char*> families) {
    const QStringList known = QFontDatabase::families();
    for (const char* family : families) {
        if (known.contains(QLatin1String(family), Qt::CaseInsensitive)) {
            return QLatin1String(family);
        }
    }
    // This last resort is not checked against the known families; the sans-serif hint in make_font
    // guides Qt's substitute if it is absent.
    return QStringLiteral("Segoe UI");
}

QFont make_font(const QString& family, int size, QFont::Weight weight) {
    QFont font(family);
    font.setPointSize(size);
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

void load_app_fonts() {
    if (g_fonts_loaded) {
        return;
    }
    // Set before the loop, so files missing on the first call are not looked for again.
    g_fonts_loaded = true;
    const QDir dir(resource_root() + QStringLiteral("/assets/fonts"));
    for (const char* file : {"Inter-Regular.ttf", "Inter-Medium.ttf", "Inter-SemiBold.ttf",
                             "Inter-Bold.ttf", "Outfit-Variable.ttf"}) {
        const QString path = dir.filePath(QLatin1String(file));
        if (QFileInfo::exists(path)) {
            QFontDatabase::addApplicationFont(path);
        }
    }
}

QFont font_body(int size, QFont::Weight weight) {
    load_app_fonts();
    return make_font(first_known_family({"Inter"}), size, weight);
}

QFont font_head(int size, QFont::Weight weight) {
    load_app_fonts();
    return make_font(first_known_family({"Outfit", "Inter"}), size, weight);
}

}  // namespace vendello::app
