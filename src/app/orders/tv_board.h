#pragma once

// The board itself: brand, clock, the mode's title and its rows, in two columns of ready and
// waiting orders or in a list of tasks. The compact one is the page's preview; the full-size one
// fills the display window. It keeps the dark look of a TV in either theme of the window.

#include <QFrame>
#include <QList>
#include <QString>

#include "app/orders/board_items.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace vendello::app {

class TvBoard : public QFrame {
    Q_OBJECT
public:
    explicit TvBoard(bool compact, QWidget* parent = nullptr);

    void set_view(const BoardView& view);
    void set_brand(const QString& name);
    const BoardView& view() const { return m_view; }

private:
    QWidget* build_orders();
    QWidget* build_tasks();
    QVBoxLayout* column(QWidget* host, const char* object_name, const QString& heading);
    // Puts the rows into `list`, or the empty text when there are none.
    void fill(QVBoxLayout* list, const QList<BoardItem>& items, const QString& empty_text,
              const char* state);
    QWidget* row(const BoardItem& item, const char* state);
    void tick();

    bool m_compact;
    BoardView m_view;
    // What the rows were last built from, so an unchanged refresh builds nothing.
    QStringList m_shown;
    QLabel* m_brand = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_sub = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_orders = nullptr;
    QWidget* m_tasks = nullptr;
    QVBoxLayout* m_ready_list = nullptr;
    QVBoxLayout* m_waiting_list = nullptr;
    QVBoxLayout* m_task_list = nullptr;
    QTimer* m_clock_timer = nullptr;
};

}  // namespace vendello::app
