#include "app/orders/tv_display_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/orders/tv_board.h"

namespace vendello::app {

TvDisplayWindow::TvDisplayWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_board(new TvBoard(false, this)) {
    setObjectName("tvDisplayWindow");
    setWindowTitle("Экран уведомлений — Vendello");
    setAccessibleName("Экран уведомлений");
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The program ends with its main window, whether the board is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_board);
}

void TvDisplayWindow::show_on_screen(const DisplayScreen& screen) {
    show_window_on_screen(*this, screen);
    raise();
    activateWindow();
}

void TvDisplayWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TvDisplayWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace vendello::app
