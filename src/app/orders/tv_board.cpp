#include "app/orders/tv_board.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// A TV is read from across the room: the board stays dark and high-contrast in both themes.
constexpr const char* kBoardStyle = R"qss(
QFrame#tvRoot { background: #0B0F19; }
QFrame#tvBoard { background: #111827; border: 1px solid #1F2937; border-radius: 18px; }
QLabel { color: #F8FAFC; background: transparent; }
QLabel#tvBrand { color: #CBD5E1; }
QLabel#tvTitle, QLabel#tvSub, QLabel[styleClass="tvEmpty"], QLabel[styleClass="tvItemMeta"] { color: #94A3B8; }
QLabel#tvColReadyHeading { color: #4ADE80; }
QLabel#tvColWaitingHeading { color: #FBBF24; }
QFrame#tvOrdersDivider { background: #334155; }
QFrame[styleClass="tvItem"] { background: #1E293B; border: 1px solid #334155; border-radius: 12px; }
QLabel[styleClass="tvBadge"], QLabel[styleClass="tvBadgeReady"], QLabel[styleClass="tvBadgeWaiting"] { border-radius: 8px; padding: 4px 8px; font-weight: 800; }
QLabel[styleClass="tvBadge"] { background: #334155; }
QLabel[styleClass="tvBadgeReady"] { background: #166534; color: #DCFCE7; }
QLabel[styleClass="tvBadgeWaiting"] { background: #92400E; color: #FEF3C7; }
QScrollArea, QScrollArea > QWidget > QWidget, QWidget#tvListHost, QWidget#tvColReady, QWidget#tvColWaiting, QWidget#tvOrdersSplit { background: transparent; border: none; }
)qss";

QLabel* line(const char* object_name, int point_size, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(object_name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(point_size);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// Rows repeat, so they carry a style class rather than an object name (names are identities).
QLabel* row_line(const char* style_class, int point_size, QFont::Weight weight, QWidget* parent) {
    QLabel* label = line("", point_size, weight, parent);
    set_style_class(label, style_class);
    return label;
}

void clear_layout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

TvBoard::TvBoard(bool compact, QWidget* parent) : QFrame(parent), m_compact(compact) {
    setObjectName("tvRoot");
    set_style_class(this, "tvRoot");
    setStyleSheet(kBoardStyle);
    auto* outer = new QVBoxLayout(this);
    compact ? outer->setContentsMargins(0, 0, 0, 0) : outer->setContentsMargins(24, 18, 24, 18);

    auto* board = new QFrame(this);
    board->setObjectName("tvBoard");
    outer->addWidget(board);
    auto* layout = new QVBoxLayout(board);
    const int inner = compact ? 20 : 40;
    layout->setContentsMargins(inner, inner, inner, inner);
    layout->setSpacing(compact ? 14 : 22);

    m_brand = line("tvBrand", compact ? 16 : 22, QFont::Bold, board);
    m_brand->setText("Vendello");
    m_clock = line("tvClock", compact ? 28 : 56, QFont::Bold, board);
    m_title = line("tvTitle", compact ? 14 : 18, QFont::DemiBold, board);
    m_message = line("tvMessage", compact ? 22 : 36, QFont::Bold, board);
    m_message->setWordWrap(true);
    m_content = new QStackedWidget(board);
    m_content->setObjectName("tvContent");
    m_orders = build_orders();
    m_tasks = build_tasks();
    m_content->addWidget(m_orders);
    m_content->addWidget(m_tasks);
    m_sub = line("tvSub", compact ? 11 : 16, QFont::Normal, board);
    for (QWidget* widget : {static_cast<QWidget*>(m_brand), static_cast<QWidget*>(m_clock),
                            static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_message)}) {
        layout->addWidget(widget);
    }
    layout->addWidget(m_content, 1);
    layout->addWidget(m_sub);

    m_clock_timer = new QTimer(this);
    m_clock_timer->setInterval(1000);
    connect(m_clock_timer, &QTimer::timeout, this, &TvBoard::tick);
    m_clock_timer->start();
    tick();
    set_view(BoardView{});
}

QWidget* TvBoard::build_orders() {
    auto* split = new QWidget(this);
    split->setObjectName("tvOrdersSplit");
    auto* layout = new QHBoxLayout(split);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_compact ? 12 : 24);
    auto* ready = new QWidget(split);
    auto* waiting = new QWidget(split);
    m_ready_list = column(ready, "tvColReady", "Готовы к выдаче");
    m_waiting_list = column(waiting, "tvColWaiting", "В ожидании");
    auto* divider = new QFrame(split);
    divider->setObjectName("tvOrdersDivider");
    divider->setFixedWidth(2);
    layout->addWidget(ready, 1);
    layout->addWidget(divider);
    layout->addWidget(waiting, 1);
    return split;
}

QVBoxLayout* TvBoard::column(QWidget* host, const char* object_name, const QString& heading) {
    host->setObjectName(object_name);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_compact ? 8 : 12);
    QLabel* title = line("", m_compact ? 14 : 20, QFont::Bold, host);
    title->setObjectName(QString(object_name) + "Heading");
    title->setText(heading);
    layout->addWidget(title);
    // Rows keep their height; a column longer than the board scrolls instead of squeezing them.
    auto* scroll = new QScrollArea(host);
    scroll->setObjectName(QString(object_name) + "Scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget(scroll);
    rows->setObjectName(QString(object_name) + "Rows");
    auto* outer = new QVBoxLayout(rows);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* list = new QVBoxLayout;
    list->setSpacing(m_compact ? 8 : 12);
    outer->addLayout(list);
    outer->addStretch(1);
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);
    return list;
}

QWidget* TvBoard::build_tasks() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("tvScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* host = new QWidget(scroll);
    host->setObjectName("tvListHost");
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_task_list = new QVBoxLayout;
    m_task_list->setSpacing(m_compact ? 10 : 14);
    layout->addLayout(m_task_list);
    layout->addStretch(1);
    scroll->setWidget(host);
    return scroll;
}

void TvBoard::set_brand(const QString& name) {
    m_brand->setText(name.trimmed().isEmpty() ? "Vendello" : name.trimmed());
}

void TvBoard::set_view(const BoardView& view) {
    m_view = view;
    set_brand(view.brand);
    QStringList shown{view.mode};
    for (const BoardItem& item : view.items()) {
        shown << item.key + "\n" + item.title + "\n" + item.meta;
    }
    const bool orders = view.mode == "orders";
    m_title->setText(orders ? "Статус заказов" : "Назначенные задания");
    m_message->setVisible(!orders);
    m_content->setCurrentWidget(orders ? m_orders : m_tasks);
    if (orders) {
        QStringList parts;
        if (view.ready_total > 0) {
            parts << QString("готовы: %1").arg(view.ready_total);
        }
        if (view.waiting_total > 0) {
            parts << QString("в ожидании: %1").arg(view.waiting_total);
        }
        m_sub->setText(parts.isEmpty() ? "Экран уведомлений · обновляется автоматически"
                                       : parts.join(" · "));
    } else {
        const BoardItem* first = view.tasks.isEmpty() ? nullptr : &view.tasks.front();
        m_message->setText(!first ? "Ожидание новых заданий"
                                  : (first->headline.isEmpty() ? first->title : first->headline));
        m_sub->setText(view.tasks.isEmpty()
                           ? "Экран уведомлений · обновляется автоматически"
                           : QString("Активных заданий: %1").arg(view.tasks_total));
    }
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    if (orders) {
        fill(m_ready_list, view.ready, "Пока нет готовых", "ready");
        fill(m_waiting_list, view.waiting, "Пока нет заказов", "waiting");
        fill(m_task_list, {}, QString(), nullptr);
    } else {
        fill(m_ready_list, {}, QString(), nullptr);
        fill(m_waiting_list, {}, QString(), nullptr);
        fill(m_task_list, view.tasks, "Нет активных заданий", nullptr);
    }
}

void TvBoard::fill(QVBoxLayout* list, const QList<BoardItem>& items, const QString& empty_text,
                   const char* state) {
    clear_layout(list);
    if (items.isEmpty() && !empty_text.isEmpty()) {
        QLabel* empty = row_line("tvEmpty", m_compact ? 12 : 18, QFont::Normal, nullptr);
        empty->setText(empty_text);
        list->addWidget(empty);
    }
    for (const BoardItem& item : items) {
        list->addWidget(row(item, state));
    }
}

QWidget* TvBoard::row(const BoardItem& item, const char* state) {
    auto* frame = new QFrame;
    set_style_class(frame, "tvItem");
    if (state) {
        frame->setProperty("orderState", state);
    }
    const int m = m_compact ? 10 : 16;
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(m, m - 2, m, m - 2);
    layout->setSpacing(12);
    const char* badge_name = !state                         ? "tvBadge"
                             : QByteArray(state) == "ready" ? "tvBadgeReady"
                                                            : "tvBadgeWaiting";
    QLabel* badge = row_line(badge_name, m_compact ? 13 : 22, QFont::ExtraBold, frame);
    badge->setText(item.badge);
    badge->setMinimumWidth(m_compact ? 72 : 96);
    layout->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = row_line("tvItemTitle", m_compact ? 12 : 20, QFont::DemiBold, frame);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setWordWrap(true);
    title->setText(item.title);
    texts->addWidget(title);
    if (!item.meta.isEmpty()) {
        QLabel* meta = row_line("tvItemMeta", m_compact ? 10 : 15, QFont::Normal, frame);
        meta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        meta->setWordWrap(true);
        meta->setText(item.meta);
        texts->addWidget(meta);
    }
    layout->addLayout(texts, 1);
    return frame;
}

void TvBoard::tick() {
    m_clock->setText(QTime::currentTime().toString("HH:mm:ss"));
}

}  // namespace vendello::app
