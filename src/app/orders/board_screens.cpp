#include "app/orders/board_screens.h"

#include <QGuiApplication>
#include <QStringList>
#include <QWidget>

namespace vendello::app {

namespace {

ScreenLister& installed_lister() {
    static ScreenLister lister;
    return lister;
}

QString label(const QList<DisplayScreen>& screens, int index) {
    const DisplayScreen& screen = screens[index];
    const QString name = screen.name.trimmed().isEmpty() ? QString("Монитор %1").arg(index + 1)
                                                         : screen.name.trimmed();
    return QString("%1 · %2×%3")
        .arg(name)
        .arg(screen.geometry.width())
        .arg(screen.geometry.height());
}

QString description(const QList<DisplayScreen>& screens, int index) {
    return QString("%1 (%2)").arg(label(screens, index),
                                  screens[index].primary ? "основной" : "дополнительный");
}

}  // namespace

QList<DisplayScreen> display_screens() {
    if (installed_lister()) {
        return installed_lister()();
    }
    QList<DisplayScreen> out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (QScreen* screen : QGuiApplication::screens()) {
        out << DisplayScreen{screen->name(), screen->geometry(), screen == primary, screen};
    }
    return out;
}

void set_screen_lister(ScreenLister lister) {
    installed_lister() = std::move(lister);
}

std::optional<int> pick_display_screen(const QList<DisplayScreen>& screens, bool prefer_secondary) {
    if (screens.isEmpty()) {
        return std::nullopt;
    }
    int primary = 0;
    for (int i = 0; i < screens.size(); ++i) {
        if (screens[i].primary) {
            primary = i;
            break;
        }
    }
    if (screens.size() == 1 || !prefer_secondary) {
        return primary;
    }
    for (int i = 0; i < screens.size(); ++i) {
        if (!screens[i].primary) {
            return i;
        }
    }
    return static_cast<int>(screens.size()) - 1;
}

bool has_secondary_screen(const QList<DisplayScreen>& screens) {
    const auto chosen = pick_display_screen(screens, true);
    return chosen && !screens[*chosen].primary;
}

QString screens_info(const QList<DisplayScreen>& screens) {
    if (screens.isEmpty()) {
        return "Мониторы не обнаружены.";
    }
    if (screens.size() == 1) {
        return QString(
                   "Найден один монитор: %1. Подключите второй — табло откроется на нём. Esc "
                   "закрывает полноэкранный режим.")
            .arg(description(screens, 0));
    }
    QStringList parts;
    for (int i = 0; i < screens.size(); ++i) {
        parts << description(screens, i);
    }
    const int chosen = *pick_display_screen(screens, true);
    return QString("Мониторы: %1. Табло → %2.").arg(parts.join(" · "), label(screens, chosen));
}

void show_window_on_screen(QWidget& window, const DisplayScreen& screen) {
    constexpr QSize kWindowSize{1280, 760};
    if (screen.screen) {
        window.setScreen(screen.screen);
    }
    if (screen.geometry.isEmpty()) {
        window.showMaximized();
    } else if (!screen.primary) {
        window.setGeometry(screen.geometry);
        window.showFullScreen();
    } else {
        const QRect area = screen.geometry;
        const QSize size = kWindowSize.boundedTo(area.size() * 9 / 10);
        window.setGeometry(
            QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        window.showNormal();
    }
}

}  // namespace vendello::app
