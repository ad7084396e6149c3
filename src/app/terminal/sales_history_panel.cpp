#include "app/terminal/sales_history_panel.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/interval_date_edit.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/search_pause.h"
#include "app/ui/styled_button.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// Shared by the full load, the next page and the busy check in on_shown, so these count as one
// activity.
const QString kLoadKey = QStringLiteral("load");

// Runs parallel to kChipNames and m_chips: the same index must mean the same period in all three,
// because build_chips and show_period walk them by position.
constexpr std::array<SalesPeriod, 5> kPeriods = {SalesPeriod::day, SalesPeriod::week,
                                                 SalesPeriod::month, SalesPeriod::year,
                                                 SalesPeriod::interval};
constexpr std::array<const char*, 5> kChipNames = {"salesPeriodDay", "salesPeriodWeek",
                                                   "salesPeriodMonth", "salesPeriodYear",
                                                   "salesPeriodInterval"};

struct FigureCard {
    const char* label;
    const char* value_name;
    const char* accent;
    const char* fill;
};
// The order is fixed by show_figures, which writes count, revenue, average and profit to m_figures
// by index. Moving a card here without changing that method would put a number under the wrong
// label.
constexpr std::array<FigureCard, 4> kFigureCards = {{
    {"ПРОДАЖ", "salesCountValue", "#6E4BF8", "#EDE9FE"},
    {"ВЫРУЧКА", "salesRevenueValue", "#22A06B", "#E3F6EC"},
    {"СРЕДНИЙ ЧЕК", "salesAverageValue", "#3B82F6", "#DBEAFE"},
    {"ПРИБЫЛЬ", "salesProfitValue", "#6E4BF8", "#EDE9FE"},
}};

QLabel* styled_label(const QString& text, const char* style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, style);
    return label;
}

// The weight arrives as an int and is cast because QFont::setWeight in Qt 6 takes the enum. Only
// the weight changes; family and size stay those of the label's own font.
QLabel* weighted_label(const QString& text, int weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    return label;
}

}  // namespace

// Builds the widgets from top to bottom and calls show_period last. That order matters:
// show_period touches the chips, the interval row, both date fields, the hint and the list
// heading, so they must all exist by then.
SalesHistoryPanel::SalesHistoryPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    set_style_class(this, "pageRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    const QDate today = QDate::currentDate();
    // With today included this covers 14 calendar dates, the starting values for the two interval
    // fields.
    m_first = today.addDays(-13);
    m_last = today;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("salesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("salesContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(build_header(content));
    layout->addWidget(build_chips(content));
    layout->addWidget(build_interval_row(content));
    m_hint = styled_label(QString(), "pageMuted", content);
    m_hint->setObjectName(QStringLiteral("salesPeriodHint"));
    layout->addWidget(m_hint);
    layout->addWidget(build_cards(content));
    layout->addWidget(build_list_header(content));

    m_list_host = new QWidget(content);
    m_list_host->setObjectName(QStringLiteral("salesListHost"));
    m_list = new QVBoxLayout(m_list_host);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(14);
    // One label serves both the empty list and the errors. It is made once and stays at index 0 of
    // the list layout; clear_list removes only the day cards, and group_for counts on this
    // position.
    m_message = new QLabel(m_list_host);
    m_message->setObjectName(QStringLiteral("salesListMessage"));
    set_style_class(m_message, "pageMuted");
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMinimumHeight(80);
    m_message->setWordWrap(true);
    m_list->addWidget(m_message);
    layout->addWidget(m_list_host);

    m_more = styled_button(QStringLiteral("Показать ещё"), "secondaryBtn", content,
                           QLatin1String("salesMoreBtn"));
    // Stays hidden until a load has told how many sales there are; update_more_button decides from
    // then on.
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &SalesHistoryPanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    scroll->setWidget(content);

    apply_theme();
    // The flag passed by the subscription is ignored, since apply_theme asks for the current theme
    // itself.
    subscribe(this, [this](bool) { apply_theme(); });
    // Loaded when first shown, not here.
    show_period(SalesPeriod::month);
}

QWidget* SalesHistoryPanel::build_header(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Продажи"), header);
    heading->setObjectName(QStringLiteral("pageTitle"));
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28, QFont::Bold));
    row->addWidget(heading);
    row->addStretch(1);
    m_refresh = styled_button(QStringLiteral("Обновить"), "linkBtn", header,
                              QLatin1String("salesRefreshBtn"));
    connect(m_refresh, &QPushButton::clicked, this, &SalesHistoryPanel::refresh);
    row->addWidget(m_refresh);
    return header;
}

QWidget* SalesHistoryPanel::build_chips(QWidget* parent) {
    auto* chips = new QWidget(parent);
    auto* row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (std::size_t i = 0; i < kPeriods.size(); ++i) {
        // A copy made for the lambda, which runs long after the loop has ended.
        const SalesPeriod period = kPeriods[i];
        QPushButton* chip = styled_button(sales_period_name(period), "periodChip", chips,
                                          QLatin1String(kChipNames[i]));
        connect(chip, &QPushButton::clicked, this, [this, period] { choose_period(period); });
        row->addWidget(chip);
        m_chips[i] = chip;
    }
    row->addStretch(1);
    return chips;
}

QWidget* SalesHistoryPanel::build_interval_row(QWidget* parent) {
    m_interval_row = new QWidget(parent);
    m_interval_row->setObjectName(QStringLiteral("salesIntervalRow"));
    auto* row = new QHBoxLayout(m_interval_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Makes one captioned date field and adds it to the row. The caller stores the returned
    // pointer, so m_from and m_to are still unset while their own field is being built.
    const auto date_field = [this, row](const QString& caption, const char* name, QDate date) {
        row->addWidget(styled_label(caption, "pageMuted", m_interval_row));
        auto* field = new IntervalDateEdit(m_interval_row);
        field->setMinimumWidth(160);
        // Two fields on one page: each inner part is named after its own field.
        field->date_edit()->setObjectName(QLatin1String(name));
        field->date_edit()->setAccessibleName(caption);
        field->calendar_button()->setObjectName(QLatin1String(name) + QStringLiteral("Btn"));
        // The date is set before the signal is connected. Otherwise a change signal could reach
        // update_period_texts while m_to and m_hint do not exist yet.
        field->setDate(date);
        connect(field, &IntervalDateEdit::dateChanged, this,
                &SalesHistoryPanel::update_period_texts);
        row->addWidget(field);
        return field;
    };
    m_from = date_field(QStringLiteral("С"), "salesDateFrom", m_first);
    m_to = date_field(QStringLiteral("по"), "salesDateTo", m_last);
    m_show = styled_button(QStringLiteral("Показать"), "primaryBtn", m_interval_row,
                           QLatin1String("salesShowBtn"));
    m_show->setFixedHeight(40);
    connect(m_show, &QPushButton::clicked, this, &SalesHistoryPanel::apply_interval);
    row->addWidget(m_show);
    row->addStretch(1);
    return m_interval_row;
}

QWidget* SalesHistoryPanel::build_cards(QWidget* parent) {
    auto* cards = new QWidget(parent);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (std::size_t i = 0; i < kFigureCards.size(); ++i) {
        const FigureCard& figure = kFigureCards[i];
        auto* card = new QFrame(cards);
        set_style_class(card, "pageStatCard");
        card->setMinimumHeight(78);
        auto* inner = new QHBoxLayout(card);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(12);
        auto* dot = new QLabel(QStringLiteral("●"), card);
        dot->setFixedSize(36, 36);
        dot->setAlignment(Qt::AlignCenter);
        dot->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 5px; font-size: 14px;")
                .arg(QLatin1String(figure.fill), QLatin1String(figure.accent)));
        inner->addWidget(dot);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* value = new QLabel(card);
        value->setObjectName(QLatin1String(figure.value_name));
        value->setFont(font_head(16, QFont::Bold));
        texts->addWidget(value);
        texts->addWidget(styled_label(QString::fromUtf8(figure.label), "pageStatLabel", card));
        inner->addLayout(texts, 1);
        row->addWidget(card, 1);
        // Only the value label is kept; show_figures fills it after each load or failure, so the
        // card starts without a number.
        m_figures[i] = value;
    }
    return cards;
}

QWidget* SalesHistoryPanel::build_list_header(QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    m_list_heading = new QLabel(header);
    m_list_heading->setObjectName(QStringLiteral("salesListHeading"));
    m_list_heading->setFont(font_head(16, QFont::Bold));
    row->addWidget(m_list_heading);
    row->addStretch(1);
    m_search = new QLineEdit(header);
    m_search->setObjectName(QStringLiteral("salesSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск: товар, клиент, дата, время..."));
    m_search->setAccessibleName(QStringLiteral("Поиск продаж"));
    m_search->setMinimumWidth(280);
    row->addWidget(m_search);
    pause_search(m_search, 200, this, [this] { apply_search(); });
    return header;
}

// Rebuilds the whole style text for the current theme. The places are %1 panel background, %2
// border, %3 chip text, %4 day bar and %5 the delete button under the pointer; the argument order
// at the end must follow these numbers. Colours written out in the text stay the same in both
// themes.
void SalesHistoryPanel::apply_theme() {
    const bool dark = is_dark();
    // Looks of this page's own parts, which the application stylesheet leaves to the screens.
    setStyleSheet(
        QStringLiteral(
            "QWidget#salesContent, QWidget#salesListHost { background: transparent; }"
            "QPushButton[styleClass=\"periodChip\"] { background: %1; border: 1px solid %2; "
            "color: %3; font-weight: 600; padding: 7px 14px; border-radius: 5px; }"
            "QPushButton[styleClass=\"periodChip\"][active=\"true\"] { background: #6E4BF8; "
            "border-color: #6E4BF8; color: white; }"
            "QFrame[styleClass=\"opsGroupCard\"] { background: %1; border: 1px solid %2; "
            "border-radius: 5px; }"
            "QFrame[styleClass=\"opsDayBar\"] { background: %4; border: none; "
            "border-bottom: 1px solid %2; border-top-left-radius: 5px; "
            "border-top-right-radius: 5px; }"
            "QFrame[styleClass=\"opsRowInner\"] { background: transparent; border: none; "
            "border-top: 1px solid %2; border-radius: 0; }"
            "QLabel[styleClass=\"opsTodayBadge\"] { background: #E4DAFF; color: #1E2330; "
            "font-size: 11px; font-weight: 700; padding: 3px 8px; border-radius: 5px; }"
            "QLabel[styleClass=\"opsCountBadge\"] { background: #E8EAF0; color: #1E2330; "
            "font-size: 11px; font-weight: 600; padding: 3px 8px; border-radius: 5px; }"
            "QPushButton[styleClass=\"whActDanger\"] { background: %1; border: 1px solid %2; "
            "color: #E5484D; font-size: 13px; padding: 0; border-radius: 5px; }"
            "QPushButton[styleClass=\"whActDanger\"]:hover { background: %5; }")
            .arg(panel(), border(), dark ? "#C5CAD6" : "#6B7280", dark ? "#1C2030" : "#F7F8FA",
                 dark ? "#3A2428" : "#FEE2E2"));
}

// A load already under way will fill the page, so showing the panel again in the meantime does not
// ask for another.
void SalesHistoryPanel::on_shown() {
    if (!call_runner().busy(this, kLoadKey)) {
        schedule_refresh();
    }
}

void SalesHistoryPanel::choose_period(SalesPeriod period) {
    show_period(period);
    refresh();
}

// Changes only what is on screen and requests nothing. The constructor relies on this to preset
// the month without a load; choose_period adds the refresh.
void SalesHistoryPanel::show_period(SalesPeriod period) {
    m_period = period;
    for (std::size_t i = 0; i < kPeriods.size(); ++i) {
        set_state_property(m_chips[i], "active", kPeriods[i] == period);
    }
    m_interval_row->setVisible(period == SalesPeriod::interval);
    update_period_texts();
}

// Takes the dates from the fields as the applied interval. A reversed pair is put in order first:
// from 20 May to 5 May becomes 5 May to 20 May, in the fields as well.
void SalesHistoryPanel::apply_interval() {
    QDate first = m_from->date();
    QDate last = m_to->date();
    if (first > last) {
        std::swap(first, last);
        // Signals are held back during the swap, so the texts are not redrawn for a half-changed
        // pair. The single update below covers both fields.
        m_from->blockSignals(true);
        m_to->blockSignals(true);
        m_from->setDate(first);
        m_to->setDate(last);
        m_from->blockSignals(false);
        m_to->blockSignals(false);
    }
    // Must be stored before refresh is called: it compares the fields with these two values and
    // would otherwise come straight back here.
    m_first = first;
    m_last = last;
    update_period_texts();
    refresh();
}

void SalesHistoryPanel::update_period_texts() {
    // The hint follows the fields at once; the list heading names what is shown.
    m_hint->setText(sales_period_hint(m_period, m_from->date(), m_to->date()));
    m_list_heading->setText(sales_list_heading(m_period, m_first, m_last));
}

// Loads the summary and the first page for the current period. For an interval with dates not yet
// applied it hands over to apply_interval, which stores them and calls back; on that second pass
// fields and stored dates agree, so the load goes ahead.
void SalesHistoryPanel::refresh() {
    if (m_period == SalesPeriod::interval &&
        (m_from->date() != m_first || m_to->date() != m_last)) {
        // A reload is a redraw: it takes the dates in the fields.
        apply_interval();
        return;
    }
    // Kept as a member because show_more must page through the same range. Working the bounds out
    // again from a later current time could give a range that no longer fits the summary count.
    m_bounds = sales_period_bounds(m_period, QDateTime::currentDateTime(), m_first, m_last);
    // The work gets its own copy of the bounds and touches no panel member; results reach the
    // panel through the done and failed handlers.
    const SalesPeriodBounds bounds = m_bounds;
    call_runner().run<Loaded>(this, kLoadKey,
                              {.work =
                                   [bounds](ApiClient& client) {
                                       SalesApi api(client);
                                       Loaded answer;
                                       answer.summary = api.sales_summary(bounds);
                                       // Called without a last id, unlike in show_more, so this
                                       // asks for the first page.
                                       answer.sales = api.period_sales(bounds, kPageSize);
                                       return answer;
                                   },
                               .done = [this](Loaded answer) { loaded(std::move(answer)); },
                               .failed = [this](const QString& error) { load_failed(error); },
                               .busy = {m_refresh, m_show, m_more}});
}

void SalesHistoryPanel::loaded(Loaded answer) {
    // Cleared before redraw, which would otherwise show the old error and keep the "more" button
    // hidden.
    m_error.clear();
    m_summary = answer.summary;
    m_sales = std::move(answer.sales);
    show_figures();
    redraw();
}

// Drops the old data along with reporting the error, so figures and rows of an earlier period do
// not stand beside it. A failed request for a further page ends here too and also empties the
// list.
void SalesHistoryPanel::load_failed(const QString& error) {
    m_error = error;
    m_summary = {};
    m_sales.clear();
    show_figures();
    redraw();
}

void SalesHistoryPanel::show_figures() {
    m_figures[0]->setText(QString::number(m_summary.count));
    m_figures[1]->setText(signed_money_text(m_summary.revenue));
    m_figures[2]->setText(signed_money_text(m_summary.average));
    m_figures[3]->setText(signed_money_text(m_summary.profit));
}

// Asks for the page after the last sale held. With nothing loaded there is no id to continue from,
// so it does nothing.
void SalesHistoryPanel::show_more() {
    if (m_sales.empty()) {
        return;
    }
    const SalesPeriodBounds bounds = m_bounds;
    // Taken from m_sales, not from the visible rows: a search may hide the last loaded sale, and
    // paging must still go on from it.
    const std::int64_t last_id = m_sales.back().id;
    // Under the load's key: a reload meanwhile makes this answer stale.
    call_runner().run<std::vector<backend::SaleOut>>(
        this, kLoadKey,
        {.work =
             [bounds, last_id](ApiClient& client) {
                 return SalesApi(client).period_sales(bounds, kPageSize, last_id);
             },
         .done = [this](std::vector<backend::SaleOut> page) { more_loaded(std::move(page)); },
         .failed = [this](const QString& error) { load_failed(error); },
         .busy = {m_refresh, m_show, m_more}});
}

// Adds a page below what is already drawn, without a full redraw. The search filters only what is
// shown; m_sales receives the whole page, because the next last id and the "more" button depend on
// everything loaded.
void SalesHistoryPanel::more_loaded(std::vector<backend::SaleOut> page) {
    const QString query = m_search->text();
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<backend::SaleOut> shown;
    for (const backend::SaleOut& sale : page) {
        if (sale_matches(sale, sale_moment(sale.created_at, now), query)) {
            shown.push_back(sale);
        }
    }
    // Comes after the filter loop, since moving the sales out leaves the elements of page unfit to
    // be read.
    m_sales.insert(m_sales.end(), std::make_move_iterator(page.begin()),
                   std::make_move_iterator(page.end()));
    // An earlier search may have left the "nothing found" message up. It goes only if this page
    // brings a match.
    if (!shown.empty()) {
        m_message->hide();
    }
    add_rows(shown);
    update_more_button();
}

// Filters the sales already loaded and sends no request, so a sale on a page not yet fetched is
// not found until "more" brings it in.
void SalesHistoryPanel::apply_search() {
    redraw();
}

void SalesHistoryPanel::update_more_button() {
    // Compares loaded sales with the summary count, whatever the search hides: with 120 counted
    // the button shows at 50 loaded and goes at 120. After an error it stays hidden.
    m_more->setVisible(m_error.isEmpty() &&
                       static_cast<std::int64_t>(m_sales.size()) < m_summary.count);
}

// Empties the drawn list but leaves m_sales alone. The new generation makes a batch already queued
// on the timer do nothing, and clearing the queue lets the next add_rows start drawing at once.
void SalesHistoryPanel::clear_list() {
    ++m_list_generation;
    m_waiting_rows.clear();
    for (DayGroup& group : m_groups) {
        // Hidden now, deleted later: the press that led here may come from a row's button.
        group.card->hide();
        group.card->deleteLater();
    }
    m_groups.clear();
}

void SalesHistoryPanel::show_message(const QString& text) {
    m_message->setText(text);
    m_message->show();
}

// Rebuilds the list from the state in memory: the error if there is one, otherwise the loaded
// sales that match the search. The old cards and message go first, so each early return leaves a
// consistent page.
void SalesHistoryPanel::redraw() {
    clear_list();
    m_message->hide();
    update_more_button();
    if (!m_error.isEmpty()) {
        show_message(QStringLiteral("Ошибка загрузки: %1").arg(m_error));
        return;
    }
    try {
        const QString query = m_search->text();
        // One moment for the whole pass, so all sales are measured against the same current time.
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<backend::SaleOut> shown;
        for (const backend::SaleOut& sale : m_sales) {
            if (sale_matches(sale, sale_moment(sale.created_at, now), query)) {
                shown.push_back(sale);
            }
        }
        if (shown.empty()) {
            show_message(QStringLiteral("Пока нет продаж за выбранный период."));
            return;
        }
        add_rows(shown);
    } catch (const std::exception& e) {
        // Rows drawn before the exception and those still waiting are removed, leaving the message
        // alone in the list.
        clear_list();
        show_message(
            QStringLiteral("Не удалось показать продажи:\n%1").arg(QString::fromUtf8(e.what())));
    }
}

// Returns the card for a day, making it if needed. The reference points into m_groups and is meant
// for use before the next call, which may insert a group and shift the others.
SalesHistoryPanel::DayGroup& SalesHistoryPanel::group_for(const QDate& day) {
    // Newest day first: a new day goes before the first older one.
    auto at = std::find_if(m_groups.begin(), m_groups.end(),
                           [&day](const DayGroup& group) { return group.day <= day; });
    if (at != m_groups.end() && at->day == day) {
        return *at;
    }
    DayGroup group;
    group.day = day;
    group.card = new QFrame(m_list_host);
    set_style_class(group.card, "opsGroupCard");
    auto* card = new QVBoxLayout(group.card);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);

    auto* bar = new QFrame(group.card);
    set_style_class(bar, "opsDayBar");
    auto* bar_row = new QHBoxLayout(bar);
    bar_row->setContentsMargins(16, 10, 16, 10);
    bar_row->setSpacing(10);
    bar_row->addWidget(styled_label(day_badge(day, QDate::currentDate()), "opsTodayBadge", bar));
    QLabel* heading = styled_label(day_heading(day), "pageMuted", bar);
    QFont font = heading->font();
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    bar_row->addWidget(heading);
    bar_row->addStretch(1);
    // Left empty here; draw_step writes the number once rows have been added.
    group.count = styled_label(QString(), "opsCountBadge", bar);
    bar_row->addWidget(group.count);
    card->addWidget(bar);

    auto* heads = new QWidget(group.card);
    auto* heads_row = new QHBoxLayout(heads);
    heads_row->setContentsMargins(16, 8, 16, 4);
    // The stretches 3, 1, 1, 1 are repeated in make_row, as are the side margins of 16, to keep
    // the heads above their columns. The blank head stands over the delete button.
    const std::array<std::pair<const char*, int>, 4> columns = {
        {{"ПРОДАЖА", 3}, {"ЦЕНА ПРОДАЖИ", 1}, {"ПРИБЫЛЬ", 1}, {"", 1}}};
    for (const auto& [text, stretch] : columns) {
        heads_row->addWidget(styled_label(QString::fromUtf8(text), "pageColHead", heads), stretch);
    }
    card->addWidget(heads);

    group.rows = new QVBoxLayout();
    group.rows->setSpacing(0);
    card->addLayout(group.rows);

    // Worked out before the insertion below, which may invalidate the iterator. In the example of
    // the 11th, index 1 becomes layout position 2.
    const auto index = static_cast<int>(at - m_groups.begin());
    // The message label stays first in the list's layout.
    m_list->insertWidget(index + 1, group.card);
    return *m_groups.insert(at, group);
}

void SalesHistoryPanel::open_details(const backend::SaleOut& sale, const QDateTime& moment) {
    DetailsDialog dialog(QStringLiteral("Продажа #%1").arg(sale.id), sale_detail_rows(sale, moment),
                         sale_items_text(sale), QStringLiteral("Состав"), this);
    run_dialog(dialog);
}

QFrame* SalesHistoryPanel::make_row(const backend::SaleOut& sale, const QDateTime& moment,
                                    QWidget* parent) {
    auto* row = new QFrame(parent);
    set_style_class(row, "opsRowInner");
    // As tall as its texts: a long list scrolls instead of squeezing its rows.
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->setProperty("sale_id", QVariant::fromValue<qint64>(sale.id));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(10);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    // Long names are cut at the column's edge rather than widening the page.
    QLabel* title = weighted_label(sale_title(sale), QFont::DemiBold, row);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(title);
    QLabel* detail = styled_label(sale_line(sale, moment), "pageMuted", row);
    detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(detail);
    line->addLayout(texts, 3);
    line->addWidget(weighted_label(signed_money_text(sale.total), QFont::Bold, row), 1);
    QLabel* profit = weighted_label(signed_money_text(sale.profit), QFont::Bold, row);
    profit->setStyleSheet(QStringLiteral("color: #22A06B; background: transparent;"));
    line->addWidget(profit, 1);

    auto* remove = new QPushButton(QStringLiteral("×"), row);
    set_style_class(remove, "whActDanger");
    remove->setFixedSize(28, 28);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(QStringLiteral("Удалить"));
    remove->setAccessibleName(QStringLiteral("Удалить продажу #%1").arg(sale.id));
    const std::int64_t id = sale.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { delete_sale(id); });
    enable_card_click(row, [this, sale, moment] { open_details(sale, moment); });
    auto* holder = new QHBoxLayout();
    holder->addStretch(1);
    holder->addWidget(remove);
    line->addLayout(holder, 1);
    return row;
}

// Queues sales for drawing. A queue that is not empty means a batch is already scheduled and will
// reach the new rows, so drawing starts only from an empty one; otherwise two chains of batches
// would run side by side.
void SalesHistoryPanel::add_rows(const std::vector<backend::SaleOut>& sales) {
    const bool idle = m_waiting_rows.empty();
    m_waiting_rows.insert(m_waiting_rows.end(), sales.begin(), sales.end());
    if (idle) {
        draw_step();
    }
}

// Draws at most kRowsPerStep rows, then lets the event loop run before the next batch, so a long
// list does not hold up input and painting.
void SalesHistoryPanel::draw_step() {
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kRowsPerStep && !m_waiting_rows.empty(); ++i) {
        // A reference into the queue, valid until pop_front at the end of this pass; the row must
        // be complete by then.
        const backend::SaleOut& sale = m_waiting_rows.front();
        const QDateTime moment = sale_moment(sale.created_at, now);
        DayGroup& group = group_for(moment.date());
        group.rows->addWidget(make_row(sale, moment, group.card));
        ++group.shown;
        m_waiting_rows.pop_front();
    }
    // The badges count rows drawn so far, not sales in the period. They grow from batch to batch
    // and as further pages arrive.
    for (DayGroup& group : m_groups) {
        group.count->setText(sales_count_text(group.shown));
    }
    if (!m_waiting_rows.empty()) {
        // The generation is captured by value. If clear_list runs before the timer fires, the
        // numbers differ and this chain ends; the cleared list's successor starts its own.
        QTimer::singleShot(0, this, [this, generation = m_list_generation] {
            if (generation == m_list_generation) {
                draw_step();
            }
        });
    }
}

// Deletes after a confirmation; any answer but Yes leaves everything as it is. The row is not
// removed by hand: success reloads the period, which also renews the figures and returns the list
// to its first page.
void SalesHistoryPanel::delete_sale(std::int64_t sale_id) {
    if (AppMessageBox::question(
            this, QStringLiteral("Удалить продажу"),
            QStringLiteral("Удалить продажу #%1? Остатки будут возвращены на склад.")
                .arg(sale_id)) != AppMessageBox::Yes) {
        return;
    }
    // Runs under its own key, so a reload of the list does not make the answer to the deletion
    // stale.
    call_runner().run<bool>(
        this, QStringLiteral("delete"),
        {.work =
             [sale_id](ApiClient& client) {
                 SalesApi(client).delete_sale(sale_id);
                 // The runner is typed by its result, so a plain true stands for completion; a
                 // failure arrives through the other handler.
                 return true;
             },
         .done =
             [this](bool) {
                 // Stock came back: the till's product list reloads.
                 emit app_events().products_changed();
                 refresh();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("Продажи"),
                                        QStringLiteral("Не удалось удалить:\n%1").arg(error));
             },
         // The list too: no second press on a delete button while this one is out.
         .busy = {m_refresh, m_more, m_list_host}});
}

}  // namespace vendello::app
