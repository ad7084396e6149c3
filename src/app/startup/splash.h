#pragma once

#include <QPixmap>
#include <QSplashScreen>

namespace vendello::app {

// The start-up splash: logo.png when it is beside the program (fitted into 420 × 280), else a
// dark 420 × 240 card; messages in white at the bottom, painted at once while start-up blocks.
class StartupSplash : public QSplashScreen {
    Q_OBJECT
public:
    StartupSplash();
    void show_message(const QString& text);

    static QPixmap splash_pixmap(const QString& logo_file);
};

}  // namespace vendello::app
