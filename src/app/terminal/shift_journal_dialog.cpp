#include "app/terminal/shift_journal_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/shift_api.h"
#include "app/terminal/shift_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Журнал смен");

QLabel* styled_label(const QString& text, const char* style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, style);
    return label;
}

// No button of the journal takes Return from a field.
QPushButton* dialog_button(const QString& text, const char* style, QWidget* parent) {
    QPushButton* button = styled_button(text, style, parent);
    button->setAutoDefault(false);
    return button;
}

// A captioned, frameless scroll pane whose rows stack at the top.
struct Pane {
    QScrollArea* scroll;
    QWidget* host;
    QVBoxLayout* rows;
};

// The scroll area takes ownership of the host. The pane adds no stretch of its own, so whoever
// fills the rows adds one at the end to keep them at the top.
Pane add_pane(QVBoxLayout* column, const QString& caption, QWidget* parent) {
    column->setSpacing(8);
    column->addWidget(styled_label(caption, "dialogFormLabel", parent));
    auto* host = new QWidget(parent);
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 4, 0);
    rows->setSpacing(8);
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(host);
    column->addWidget(scroll, 1);
    return {scroll, host, rows};
}

// Empties a layout along with the widgets in it. Nested layouts are walked as well, because their
// widgets belong to the host widget and would stay on screen if just the layout were deleted.
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, so without hiding, the old widget would remain
            // visible over the new content for a moment.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear_layout(inner);
        }
        // takeAt hands the item over to the caller; for a nested layout the item is the layout
        // itself.
        delete item;
    }
}

}  // namespace

// build has to come first, as the other two fill the layouts and use the buttons it creates. The
// placeholder holds the right side until the first shift's details arrive.
ShiftJournalDialog::ShiftJournalDialog(QWidget* parent) : QDialog(parent) {
    build();
    show_placeholder();
    refresh();
}

void ShiftJournalDialog::build() {
    QVBoxLayout* layout =
        build_dialog_frame(this, kTitle, QStringLiteral("shiftJournalDialog"), 920, false);
    setMinimumSize(920, 560);
    resize(980, 620);

    auto* header = new QHBoxLayout();
    auto* title = new QLabel(kTitle, this);
    title->setFont(font_head(18, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    add_filter_button(header, QStringLiteral("Все"), QStringLiteral("all"));
    add_filter_button(header, QStringLiteral("Открытые"), QStringLiteral("open"));
    add_filter_button(header, QStringLiteral("Закрытые"), QStringLiteral("closed"));
    m_refresh = dialog_button(QStringLiteral("Обновить"), "secondaryBtn", this);
    m_refresh->setObjectName(QStringLiteral("shiftJournalRefresh"));
    connect(m_refresh, &QPushButton::clicked, this, &ShiftJournalDialog::refresh);
    header->addWidget(m_refresh);
    layout->addLayout(header);

    auto* body = new QHBoxLayout();
    body->setSpacing(14);
    auto* left = new QVBoxLayout();
    const Pane list = add_pane(left, QStringLiteral("Смены"), this);
    list.scroll->setMinimumWidth(340);
    QWidget* list_host = list.host;
    QVBoxLayout* list_pane = list.rows;
    // Shift rows get a layout of their own inside the pane: clear_layout empties it on a reload,
    // and the empty-list label and the paging button next to it survive.
    m_list_layout = new QVBoxLayout();
    m_list_layout->setSpacing(8);
    list_pane->addLayout(m_list_layout);
    m_empty_list = styled_label(QStringLiteral("Смен пока нет"), "dialogMuted", list_host);
    m_empty_list->setAlignment(Qt::AlignCenter);
    m_empty_list->hide();
    list_pane->addWidget(m_empty_list);
    m_more_shifts = dialog_button(QStringLiteral("Показать ещё"), "secondaryBtn", list_host);
    m_more_shifts->setObjectName(QStringLiteral("shiftJournalMoreShifts"));
    // Both panes page with the same caption; the reader tells them apart.
    m_more_shifts->setAccessibleName(QStringLiteral("Показать ещё смены"));
    m_more_shifts->hide();
    connect(m_more_shifts, &QPushButton::clicked, this, &ShiftJournalDialog::load_more_shifts);
    list_pane->addWidget(m_more_shifts, 0, Qt::AlignHCenter);
    list_pane->addStretch(1);
    body->addLayout(left);

    auto* right = new QVBoxLayout();
    const Pane details = add_pane(right, QStringLiteral("Детали смены"), this);
    m_details_host = details.host;
    m_details_layout = details.rows;
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    auto* footer = new QHBoxLayout();
    footer->addStretch(1);
    auto* close = dialog_button(QStringLiteral("Закрыть"), "primaryBtn", this);
    close->setObjectName(QStringLiteral("shiftJournalClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(close);
    layout->addLayout(footer);
}

// The filter string is the button's key, the value compared with m_filter and, except for "all",
// the status sent with the request, so the three must stay the same word.
void ShiftJournalDialog::add_filter_button(QHBoxLayout* row, const QString& text,
                                           const QString& filter) {
    auto* button = dialog_button(text, "whTab", this);
    set_state_property(button, "active", filter == m_filter);
    connect(button, &QPushButton::clicked, this, [this, filter] { set_filter(filter); });
    m_filter_buttons.insert(filter, button);
    row->addWidget(button);
}

// No value means shifts of any status are requested.
std::optional<std::string> ShiftJournalDialog::status_filter() const {
    if (m_filter == QLatin1String("all")) {
        return std::nullopt;
    }
    return m_filter.toStdString();
}

// The list is loaded anew rather than filtered in place, since m_shifts holds just the pages
// fetched under the previous filter.
void ShiftJournalDialog::set_filter(const QString& filter) {
    m_filter = filter;
    for (auto it = m_filter_buttons.cbegin(); it != m_filter_buttons.cend(); ++it) {
        set_state_property(it.value(), "active", it.key() == m_filter);
    }
    refresh();
}

// Loads the first page and replaces the list with it, which drops pages added by load_more_shifts.
// After an error the list is emptied too, and follow_selection then clears the selection and shows
// the placeholder.
void ShiftJournalDialog::refresh() {
    // Copied here so that the request works on its own values and does not read the dialog's
    // members.
    const std::optional<std::string> status = status_filter();
    call_runner().run<std::vector<backend::ShiftOut>>(
        this, QStringLiteral("list"),
        {.work = [status](ApiClient& api) { return ShiftApi(api).shifts(kShiftsPerPage, status); },
         .done =
             [this](std::vector<backend::ShiftOut> shifts) {
                 show_shifts(std::move(shifts), false);
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
                 show_shifts({}, false);
             },
         .busy = {m_refresh, m_more_shifts}});
}

// Appends the page that follows the last listed shift. On an error the rows already shown stay as
// they are, unlike in refresh.
void ShiftJournalDialog::load_more_shifts() {
    if (m_shifts.empty()) {
        return;
    }
    const std::optional<std::string> status = status_filter();
    // An id as the starting point holds its place when a new shift is opened meanwhile; a row
    // offset would then repeat a shift.
    const std::int64_t oldest = m_shifts.back().id;
    call_runner().run<std::vector<backend::ShiftOut>>(
        this, QStringLiteral("list"),
        {.work =
             [status, oldest](ApiClient& api) {
                 return ShiftApi(api).shifts(kShiftsPerPage, status, oldest);
             },
         .done =
             [this](std::vector<backend::ShiftOut> shifts) {
                 show_shifts(std::move(shifts), true);
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
             },
         .busy = {m_refresh, m_more_shifts}});
}

void ShiftJournalDialog::show_shifts(std::vector<backend::ShiftOut> shifts, bool append) {
    // A full page means older shifts may follow.
    m_older_may_follow = static_cast<int>(shifts.size()) == kShiftsPerPage;
    if (append) {
        m_shifts.insert(m_shifts.end(), std::make_move_iterator(shifts.begin()),
                        std::make_move_iterator(shifts.end()));
    } else {
        clear_layout(m_list_layout);
        // The row pointers go together with the widgets; a leftover count would also make
        // add_shift_rows skip the first shifts of the new list.
        m_shift_rows.clear();
        m_shifts = std::move(shifts);
    }
    // Rows must exist before follow_selection runs, because select_shift marks the chosen one
    // among them.
    add_shift_rows();
    m_empty_list->setVisible(m_shifts.empty());
    update_more_shifts();
    // Appending removes no shift, so the selection is still listed and its details need no reload.
    if (!append) {
        follow_selection();
    }
}

void ShiftJournalDialog::update_more_shifts() {
    m_more_shifts->setVisible(m_older_may_follow);
}

// Makes rows for the shifts that have none yet. With 20 rows and 35 shifts it adds those at
// positions 20 to 34; after a reload it starts from 0.
void ShiftJournalDialog::add_shift_rows() {
    const std::size_t first = m_shift_rows.size();
    for (std::size_t i = first; i < m_shifts.size(); ++i) {
        QFrame* row = make_shift_row(m_shifts[i]);
        m_list_layout->addWidget(row);
        m_shift_rows.emplace_back(m_shifts[i].id, row);
    }
}

QFrame* ShiftJournalDialog::make_shift_row(const backend::ShiftOut& shift) {
    auto* row = new QFrame(m_list_layout->parentWidget());
    row->setObjectName(QStringLiteral("shiftRow"));
    set_style_class(row, "opsRow");
    const std::int64_t shift_id = shift.id;
    make_selectable_row(row, QEvent::MouseButtonPress,
                        [this, shift_id] { select_shift(shift_id); });
    set_state_property(row, "selected", m_selected == shift.id);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QString heading = QStringLiteral("Смена №%1").arg(shift.id);
    row->setAccessibleName(heading);

    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout();
    auto* name = new QLabel(heading, row);
    name->setFont(font_head(13, QFont::DemiBold));
    top->addWidget(name, 1);
    auto* badge =
        styled_label(shift_status_text(shift.status),
                     shift.status == "open" ? "supplyBadgePending" : "supplyBadgeAccepted", row);
    top->addWidget(badge, 0, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(top);
    QLabel* range = make_muted_label(shift_range_text(shift), row);
    range->setObjectName(QStringLiteral("shiftRange"));
    layout->addWidget(range);
    QLabel* summary = make_muted_label(shift_summary_text(shift), row);
    summary->setStyleSheet(QStringLiteral("font-size: 12px;"));
    layout->addWidget(summary);
    return row;
}

void ShiftJournalDialog::mark_selected() {
    for (const auto& [id, row] : m_shift_rows) {
        set_state_property(row, "selected", m_selected == id);
    }
}

// Settles the right side after a reload. A selected shift that is still listed is fetched again,
// as its figures may have changed. One that is gone, say an open shift after switching to the
// closed ones, gives way to the placeholder and not to another shift. With nothing selected
// before, the first shift is opened.
void ShiftJournalDialog::follow_selection() {
    const bool listed =
        m_selected && std::any_of(m_shifts.begin(), m_shifts.end(),
                                  [this](const auto& s) { return s.id == *m_selected; });
    if (listed) {
        load_details();
    } else if (m_selected) {
        // With the selection cleared, the next reload that finds shifts opens the first one.
        m_selected.reset();
        show_placeholder();
    } else if (!m_shifts.empty()) {
        select_shift(m_shifts.front().id);
    } else {
        show_placeholder();
    }
}

// Returns early just when the details of this shift are already shown. If loading them failed,
// m_detail is empty or belongs to another shift, so activating the row again retries.
void ShiftJournalDialog::select_shift(std::int64_t shift_id) {
    if (m_selected == shift_id && m_detail && m_detail->id == shift_id) {
        return;
    }
    m_selected = shift_id;
    mark_selected();
    load_details();
}

// Needs a selection: m_selected is dereferenced unchecked, and both callers make sure it is set.
void ShiftJournalDialog::load_details() {
    const std::int64_t shift_id = *m_selected;
    call_runner().run<backend::ShiftDetailOut>(
        this, QStringLiteral("detail"),
        {.work = [shift_id](ApiClient& api) { return ShiftApi(api).get_shift(shift_id); },
         .done = [this](backend::ShiftDetailOut detail) { show_details(std::move(detail)); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось открыть смену:\n%1").arg(error));
             }});
}

// Resets the right side to its state without a shift, leaving no pointer to the widgets just
// cleared.
void ShiftJournalDialog::show_placeholder() {
    clear_layout(m_details_layout);
    m_detail.reset();
    m_sale_rows.clear();
    // The layout was deleted by clear_layout; the null makes show_more_sales do nothing.
    m_sales_layout = nullptr;
    m_more_sales = nullptr;
    auto* placeholder =
        styled_label(QStringLiteral("Выберите смену слева"), "dialogMuted", m_details_host);
    placeholder->setObjectName(QStringLiteral("shiftPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    m_details_layout->addWidget(placeholder, 1);
}

// Rebuilds the right side from scratch for the given shift. Nothing is kept from the previous one,
// so the sales list starts again at its first page.
void ShiftJournalDialog::show_details(backend::ShiftDetailOut detail) {
    clear_layout(m_details_layout);
    // add_sale_rows counts from this size, so leftovers would hide the first sales of the new
    // shift.
    m_sale_rows.clear();
    // Stored before anything is built, since add_sale_rows reads the sales from m_detail.
    m_detail = std::move(detail);
    QWidget* host = m_details_host;

    auto* heading = new QLabel(QStringLiteral("Смена №%1").arg(m_detail->id), host);
    heading->setObjectName(QStringLiteral("shiftDetailHeading"));
    heading->setFont(font_head(16, QFont::Bold));
    m_details_layout->addWidget(heading);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int line = 0;
    for (const auto& [label_text, value_text] : shift_detail_rows(*m_detail)) {
        auto* label = styled_label(label_text, "dialogFormLabel", host);
        label->setFixedWidth(120);
        grid->addWidget(label, line, 0, Qt::AlignTop | Qt::AlignLeft);
        auto* value = new QLabel(value_text, host);
        value->setObjectName(QStringLiteral("shiftDetailValue"));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, line, 1);
        ++line;
    }
    grid->setColumnStretch(1, 1);
    m_details_layout->addLayout(grid);

    // Counts the sales of the whole shift, not the rows made so far.
    auto* sales_head =
        new QLabel(QStringLiteral("Продажи смены (%1)").arg(m_detail->sales.size()), host);
    sales_head->setFont(font_head(14, QFont::DemiBold));
    m_details_layout->addWidget(sales_head);
    if (m_detail->sales.empty()) {
        m_details_layout->addWidget(
            styled_label(QStringLiteral("В этой смене продаж нет"), "dialogMuted", host));
        // Any earlier layout and button went with clear_layout, and this shift has no need for new
        // ones.
        m_sales_layout = nullptr;
        m_more_sales = nullptr;
    } else {
        m_sales_layout = new QVBoxLayout();
        m_sales_layout->setSpacing(8);
        m_details_layout->addLayout(m_sales_layout);
        m_more_sales = dialog_button(QStringLiteral("Показать ещё"), "secondaryBtn", host);
        m_more_sales->setObjectName(QStringLiteral("shiftJournalMoreSales"));
        m_more_sales->setAccessibleName(QStringLiteral("Показать ещё продажи"));
        connect(m_more_sales, &QPushButton::clicked, this, &ShiftJournalDialog::show_more_sales);
        m_details_layout->addWidget(m_more_sales, 0, Qt::AlignHCenter);
        // Comes after both the layout and the button are created: it puts rows into the one and
        // sets the visibility of the other.
        add_sale_rows();
    }
    m_details_layout->addStretch(1);
}

// The button exists only alongside a sales layout; the check keeps a call without one from
// reaching add_sale_rows, which dereferences both members.
void ShiftJournalDialog::show_more_sales() {
    if (m_detail && m_sales_layout) {
        add_sale_rows();
    }
}

// A shift of a busy month holds thousands of sales: rows are made a page at a time.
void ShiftJournalDialog::add_sale_rows() {
    const std::size_t first = m_sale_rows.size();
    // Capped at the number of sales: if a page held 50, a shift with 120 would get rows 0 to 49,
    // then 50 to 99, then 100 to 119.
    const std::size_t last = std::min(m_detail->sales.size(), first + kSalesPerPage);
    QWidget* host = m_details_host;
    for (std::size_t i = first; i < last; ++i) {
        const backend::SaleOut& sale = m_detail->sales[i];
        auto* row = new QFrame(host);
        row->setObjectName(QStringLiteral("shiftSaleRow"));
        set_style_class(row, "opsRow");
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(4);
        auto* top = new QHBoxLayout();
        auto* title = new QLabel(shift_sale_title(sale), row);
        title->setWordWrap(true);
        title->setStyleSheet(QStringLiteral("font-weight: 600;"));
        top->addWidget(title, 1);
        auto* total = new QLabel(money_text(sale.total), row);
        total->setStyleSheet(QStringLiteral("font-weight: 700;"));
        top->addWidget(total, 0, Qt::AlignTop);
        layout->addLayout(top);
        auto* meta = styled_label(shift_sale_meta(sale), "dialogMuted", row);
        meta->setObjectName(QStringLiteral("shiftSaleMeta"));
        meta->setStyleSheet(QStringLiteral("font-size: 12px;"));
        layout->addWidget(meta);
        m_sales_layout->addWidget(row);
        m_sale_rows.push_back(row);
    }
    // Hidden as soon as each sale has its row, which for a short shift is right after the first
    // page.
    m_more_sales->setVisible(m_sale_rows.size() < m_detail->sales.size());
}

// Rows come in list order. The dialog keeps ownership, and a reload deletes them, so the pointers
// should not be held across one.
std::vector<QFrame*> ShiftJournalDialog::shift_rows() const {
    std::vector<QFrame*> out;
    out.reserve(m_shift_rows.size());
    for (const auto& [id, row] : m_shift_rows) {
        out.push_back(row);
    }
    return out;
}

}  // namespace vendello::app
