/*
 * Shows start-up progress in a splash window and hides it when a dialog opens. The constructor
 * installs the splash as an event filter on the application, so it sees the show events of other
 * windows; show_message() brings it back.
 */
#include "app/startup/splash.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>

#include "app/ui/fonts.h"
#include "app/ui/icons.h"

namespace vendello::app {

QPixmap StartupSplash::splash_pixmap(const QString& logo_file) {
    if (QFileInfo::exists(logo_file)) {
        QPixmap logo(logo_file);
        if (!logo.isNull()) {
            // Only larger logos are scaled, keeping their proportions: 840 × 280 becomes 420 ×
            // 140. Small ones are not enlarged.
            if (logo.width() > 420 || logo.height() > 280) {
                return logo.scaled(420, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
            return logo;
        }
    }
    QPixmap card(420, 240);
    card.fill(QColor("#1B1F2A"));
    return card;
}

StartupSplash::StartupSplash() : QSplashScreen(splash_pixmap(logo_path(false))) {
    setFont(font_body(13, QFont::Medium));
    setAccessibleName(QStringLiteral("Vendello"));
    qApp->installEventFilter(this);
    show();
    QApplication::processEvents();
}

StartupSplash::~StartupSplash() {
    qApp->removeEventFilter(this);
}

bool StartupSplash::eventFilter(QObject* watched, QEvent* event) {
    // The isWindow() test skips dialogs embedded in another widget, which cover nothing.
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched) &&
        static_cast<QWidget*>(watched)->isWindow()) {
        hide();
    }
    // The event is passed on, so the dialog still opens normally.
    return QSplashScreen::eventFilter(watched, event);
}

void StartupSplash::show_message(const QString& text) {
    if (isHidden()) {
        show();
    }
    showMessage(text, Qt::AlignBottom | Qt::AlignHCenter, QColor("#FFFFFF"));
    // A screen reader follows the start-up through the splash's description.
    setAccessibleDescription(text);
    // Start-up does not return to the event loop between steps, so painting has to be forced here.
    QApplication::processEvents();
}

}  // namespace vendello::app
