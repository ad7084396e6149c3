#pragma once

#include <QPixmap>
#include <QSplashScreen>

namespace vendello::app {

// The start-up splash: logo.png when it is beside the program (fitted into 420 × 280), else a
// dark 420 × 240 card; messages in white at the bottom, painted at once while start-up blocks.
// It steps aside while a dialog asks the user something (it stays on top of every window) and
// comes back with the next message.
class StartupSplash : public QSplashScreen {
    Q_OBJECT
public:
    StartupSplash();
    ~StartupSplash() override;
    void show_message(const QString& text);

    static QPixmap splash_pixmap(const QString& logo_file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vendello::app
