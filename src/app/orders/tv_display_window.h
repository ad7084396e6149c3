#pragma once

// The board in a window of its own: full-screen on a monitor of its own, or an ordinary window
// beside the program when there is only one monitor. Escape closes it.

#include <QWidget>

#include "app/orders/board_screens.h"

namespace vendello::app {

class TvBoard;

class TvDisplayWindow : public QWidget {
    Q_OBJECT
public:
    explicit TvDisplayWindow(QWidget* parent = nullptr);

    TvBoard* board() const { return m_board; }
    // Full-screen on `screen` when it is not the main window's; a window on it otherwise.
    void show_on_screen(const DisplayScreen& screen);

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TvBoard* m_board;
};

}  // namespace vendello::app
