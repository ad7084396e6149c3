#include "app/warehouse/warehouse_inventory_view.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/money_api.h"
#include "app/api/product_cache.h"
#include "app/api/product_rows.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/text_limits.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/inventory_fact_delegate.h"
#include "app/warehouse/inventory_model.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

using backend::kMoneyTolerance;

namespace {

const QString kTitle = QStringLiteral("Инвентаризация");
constexpr int kRowHeight = 48;

QLabel* muted_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "pageMuted");
    return label;
}

// Any kind other than "cash" is shown as non-cash. The two-argument arg fills both places in one
// pass, so a "%2" inside an account name stays as it is.
QString account_title(const backend::AccountOut& account) {
    return QStringLiteral("%1 (%2)").arg(
        QString::fromStdString(account.name),
        account.kind == "cash" ? QStringLiteral("наличные") : QStringLiteral("безнал"));
}

}  // namespace

// The model has to exist before build_counting, which attaches the table to it and reads its
// columns. The idle card keeps its natural height at the top, while the counting screen stretches
// over the whole tab.
WarehouseInventoryView::WarehouseInventoryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("whInventoryView"));
    m_model = new InventoryModel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build_idle(), 0, Qt::AlignTop);
    layout->addWidget(build_counting(), 1);
    m_count_screen->hide();

    connect(m_model, &InventoryModel::counts_changed, this, &WarehouseInventoryView::show_stats);
    apply_theme();
    // The colours are written into the stylesheet text, so a theme change needs the text built
    // again.
    subscribe(this, [this](bool) { apply_theme(); });
}

QWidget* WarehouseInventoryView::build_idle() {
    m_idle = new QFrame(this);
    m_idle->setObjectName(QStringLiteral("invIdleCard"));
    set_style_class(m_idle, "opsGroupCard");
    auto* layout = new QVBoxLayout(m_idle);
    layout->setContentsMargins(24, 28, 24, 28);
    layout->setSpacing(12);

    auto* heading = new QLabel(kTitle, m_idle);
    heading->setObjectName(QStringLiteral("invHeading"));
    heading->setFont(font_head(18, QFont::Bold));
    layout->addWidget(heading);
    auto* hint = muted_label(
        QStringLiteral("Загрузите товары и внесите фактические остатки.\n"
                       "Удобнее всего — сканировать штрихкод: каждое сканирование +1 к факту.\n"
                       "После пересчёта нажмите «Применить» — остатки на складе обновятся."),
        m_idle);
    hint->setObjectName(QStringLiteral("invHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // Each item carries its InvStartMode as data and start_session reads that, not the position,
    // so the items can be reordered freely.
    m_mode = new QComboBox(m_idle);
    m_mode->setObjectName(QStringLiteral("invStartMode"));
    m_mode->setAccessibleName(QStringLiteral("Режим пересчёта"));
    m_mode->addItem(QStringLiteral("Факт = текущий учёт (править только отличия)"),
                    static_cast<int>(InvStartMode::from_book));
    m_mode->addItem(QStringLiteral("Факт с нуля (удобно со сканером: каждое сканирование +1)"),
                    static_cast<int>(InvStartMode::from_zero));
    layout->addWidget(m_mode, 0, Qt::AlignLeft);

    m_start = styled_button(QStringLiteral("Начать инвентаризацию"), "primaryBtn", m_idle,
                            QStringLiteral("invStartBtn"));
    connect(m_start, &QPushButton::clicked, this, &WarehouseInventoryView::start_session);
    layout->addWidget(m_start, 0, Qt::AlignLeft);
    return m_idle;
}

QWidget* WarehouseInventoryView::build_counting() {
    m_count_screen = new QWidget(this);
    m_count_screen->setObjectName(QStringLiteral("invCountScreen"));
    auto* layout = new QVBoxLayout(m_count_screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* scan_row = new QHBoxLayout();
    m_scan = new QLineEdit(m_count_screen);
    m_scan->setObjectName(QStringLiteral("invScanField"));
    m_scan->setPlaceholderText(
        QStringLiteral("Сканер или поиск: штрихкод / артикул / название — Enter"));
    m_scan->setAccessibleName(QStringLiteral("Сканер или поиск"));
    connect(m_scan, &QLineEdit::returnPressed, this, &WarehouseInventoryView::scan);
    scan_row->addWidget(m_scan, 1);
    m_scan_btn = styled_button(QStringLiteral("Найти / +1"), "outlineBtn", m_count_screen,
                               QStringLiteral("invScanBtn"));
    connect(m_scan_btn, &QPushButton::clicked, this, &WarehouseInventoryView::scan);
    scan_row->addWidget(m_scan_btn);
    layout->addLayout(scan_row);

    auto* tools = new QHBoxLayout();
    m_filter = new QComboBox(m_count_screen);
    m_filter->setObjectName(QStringLiteral("invFilter"));
    m_filter->setAccessibleName(QStringLiteral("Показывать"));
    m_filter->addItem(QStringLiteral("Все товары"), static_cast<int>(InvFilter::all));
    m_filter->addItem(QStringLiteral("Только расхождения"), static_cast<int>(InvFilter::diff));
    m_filter->addItem(QStringLiteral("Только изменённые"), static_cast<int>(InvFilter::touched));
    m_filter->addItem(QStringLiteral("Без изменений"), static_cast<int>(InvFilter::same));
    connect(m_filter, &QComboBox::currentIndexChanged, this,
            &WarehouseInventoryView::choose_filter);
    tools->addWidget(m_filter);
    m_fill = styled_button(QStringLiteral("Факт = учёт у всех"), "whSoftBtn", m_count_screen,
                           QStringLiteral("invFillBtn"));
    connect(m_fill, &QPushButton::clicked, this, &WarehouseInventoryView::fill_from_book);
    tools->addWidget(m_fill);
    m_zero = styled_button(QStringLiteral("Обнулить факт"), "whSoftBtn", m_count_screen,
                           QStringLiteral("invZeroBtn"));
    connect(m_zero, &QPushButton::clicked, this, &WarehouseInventoryView::zero_facts);
    tools->addWidget(m_zero);
    tools->addStretch(1);
    layout->addLayout(tools);

    m_stats = muted_label({}, m_count_screen);
    m_stats->setObjectName(QStringLiteral("invStats"));
    layout->addWidget(m_stats);

    m_table = new QTableView(m_count_screen);
    m_table->setObjectName(QStringLiteral("invTable"));
    set_style_class(m_table, "whTable");
    name_table(m_table, QStringLiteral("Строки пересчёта"));
    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(InventoryModel::fact_column,
                                      new InventoryFactDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the fact column is editable (the model says so); a click on it opens its field.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == InventoryModel::fact_column) {
            m_table->edit(index);
        }
    });
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* header = m_table->horizontalHeader();
    header->setHighlightSections(false);
    // Fitting a column to its contents looks at the rows on screen, not at every line.
    header->setResizeContentsPrecision(0);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(InventoryModel::name_column, QHeaderView::Stretch);
    layout->addWidget(m_table, 1);

    auto* footer = new QFrame(m_count_screen);
    footer->setObjectName(QStringLiteral("invFooter"));
    set_style_class(footer, "opsGroupCard");
    auto* footer_layout = new QHBoxLayout(footer);
    footer_layout->setContentsMargins(14, 12, 14, 12);
    auto* account_label = muted_label(QStringLiteral("Счёт для излишков"), footer);
    footer_layout->addWidget(account_label);
    m_account = new QComboBox(footer);
    m_account->setObjectName(QStringLiteral("invAccount"));
    m_account->setMinimumWidth(200);
    name_by_label(m_account, account_label);
    m_account->addItem(QStringLiteral("Не выбран"));
    footer_layout->addWidget(m_account);
    auto* comment_label = muted_label(QStringLiteral("Комментарий"), footer);
    footer_layout->addWidget(comment_label);
    m_comment = new QLineEdit(footer);
    limit_to_text(m_comment);
    m_comment->setObjectName(QStringLiteral("invComment"));
    m_comment->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    name_by_label(m_comment, comment_label);
    footer_layout->addWidget(m_comment, 1);
    m_cancel = styled_button(QStringLiteral("Отменить"), "secondaryBtn", footer,
                             QStringLiteral("invCancelBtn"));
    connect(m_cancel, &QPushButton::clicked, this, &WarehouseInventoryView::cancel_session);
    footer_layout->addWidget(m_cancel);
    m_apply = styled_button(QStringLiteral("Применить расхождения"), "primaryBtn", footer,
                            QStringLiteral("invApplyBtn"));
    connect(m_apply, &QPushButton::clicked, this, &WarehouseInventoryView::apply);
    footer_layout->addWidget(m_apply);
    layout->addWidget(footer);
    return m_count_screen;
}

// Set on the view itself, so the rules reach both the idle card and the footer, which share the
// opsGroupCard class.
void WarehouseInventoryView::apply_theme() {
    // Looks of this tab's own parts, which the application stylesheet leaves to the screens.
    setStyleSheet(
        QStringLiteral("QFrame[styleClass=\"opsGroupCard\"] { background: %1; border: 1px solid "
                       "%2; border-radius: 5px; }"
                       "QFrame[styleClass=\"opsGroupCard\"] QLabel { background: transparent; }")
            .arg(panel(), border()));
}

void WarehouseInventoryView::start_session() {
    if (m_counting) {
        return;
    }
    // The count starts from the terminal's product list brought up to date: only what changed
    // since the list the window holds is asked for, not a hundred thousand rows again. The lines
    // are made off the UI thread too.
    const std::string version = product_cache().version();
    const auto mode = static_cast<InvStartMode>(m_mode->currentData().toInt());
    call_runner().run<InventoryCount>(
        this, QStringLiteral("load"),
        {.work =
             [version, held = product_cache().products(), mode](ApiClient& client) mutable {
                 ProductAnswer answer =
                     read_listed_answer(CatalogApi(client).products_since(version));
                 apply_product_answer(held, std::move(answer));
                 InventoryCount count;
                 count.start(held, mode);
                 return count;
             },
         .done = [this](InventoryCount count) { begin(std::move(count)); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить товары:\n") + error);
             },
         .busy = {m_start, m_mode}});
}

// Receives the prepared lines on the UI thread. The screens change only after the empty check, so
// with no products the idle card stays and m_counting remains false.
void WarehouseInventoryView::begin(InventoryCount count) {
    {
        // The filter starts at "Все товары" with the new count, drawn once.
        const QSignalBlocker block(m_filter);
        // With signals blocked choose_filter does not run; the lines shown are settled by
        // m_model->start below.
        m_filter->setCurrentIndex(0);
    }
    m_model->start(std::move(count));
    if (m_model->count().empty()) {
        AppMessageBox::information(this, kTitle, QStringLiteral("Нет товаров для пересчёта."));
        return;
    }
    // Must be set before the user can scan, cancel or apply, as those slots return at once without
    // it.
    m_counting = true;
    m_comment->clear();
    m_idle->hide();
    m_count_screen->show();
    load_accounts();
    m_scan->clear();
    // Puts the cursor in the scan field so that the first barcode goes there without a click.
    m_scan->setFocus();
}

// Shared by cancel and a successful apply. The filter is left alone because begin resets it, and
// the chosen account stays selected for the next count as long as it is still active.
void WarehouseInventoryView::end_session() {
    m_counting = false;
    m_model->clear();
    m_comment->clear();
    m_scan->clear();
    m_count_screen->hide();
    m_idle->show();
}

// Updates only the account list. The lines and entered facts are left alone, so a page refresh in
// the middle of a count does not discard work.
void WarehouseInventoryView::refresh() {
    if (m_counting) {
        load_accounts();
    }
}

// Only an answer that arrives changes the list; no failure handler is given here.
void WarehouseInventoryView::load_accounts() {
    call_runner().run<std::vector<backend::AccountOut>>(
        this, QStringLiteral("accounts"),
        {.work = [](ApiClient& client) { return MoneyApi(client).accounts(); },
         .done = [this](std::vector<backend::AccountOut> accounts) { show_accounts(accounts); }});
}

// Refills the box while keeping the user's choice. With account 7 chosen and an answer where 5 and
// 9 are active and 7 is not, the box lists "Не выбран", 5 and 9 and falls back to "Не выбран".
void WarehouseInventoryView::show_accounts(const std::vector<backend::AccountOut>& accounts) {
    // Has to be read before clear(), which drops the item holding the id.
    const std::optional<std::int64_t> chosen = chosen_account();
    const QSignalBlocker block(m_account);
    m_account->clear();
    m_account->addItem(QStringLiteral("Не выбран"));
    for (const backend::AccountOut& account : accounts) {
        if (!account.is_active) {
            continue;
        }
        m_account->addItem(account_title(account), QVariant::fromValue<qint64>(account.id));
        // An empty optional equals no id, so without an earlier choice the box stays on its first
        // entry.
        if (chosen == account.id) {
            m_account->setCurrentIndex(m_account->count() - 1);
        }
    }
}

// The item data is invalid both for "Не выбран" and for an empty box, and either gives nothing.
std::optional<std::int64_t> WarehouseInventoryView::chosen_account() const {
    const QVariant data = m_account->currentData();
    if (!data.isValid()) {
        return std::nullopt;
    }
    return data.toLongLong();
}

void WarehouseInventoryView::scan() {
    const QString text = m_scan->text().trimmed();
    if (text.isEmpty() || !m_counting) {
        return;
    }
    // The result is a position in the count, not a table row; the two differ as soon as a filter
    // hides lines.
    const std::optional<std::size_t> line = m_model->count().find(text);
    if (!line) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Товар не найден: «%1»").arg(text));
        // Selecting the failed text lets the next scan overwrite it instead of being appended to
        // it.
        m_scan->selectAll();
        m_scan->setFocus();
        return;
    }
    m_model->add_one(*line);
    m_scan->clear();
    // Comes after add_one, so row_of is asked about the line as it stands after the scan.
    bring_into_view(*line);
    m_scan->setFocus();
}

// Makes a scanned line visible even when the filter hides it. If a product is scanned under
// "Только расхождения" and has no row there, the filter goes to "Все товары", and the cursor then
// lands on its fact cell.
void WarehouseInventoryView::bring_into_view(std::size_t line) {
    if (!m_model->row_of(line)) {
        // Signals are not blocked here on purpose: the index change calls choose_filter directly,
        // so the model has its new rows before row_of is asked again.
        m_filter->setCurrentIndex(m_filter->findData(static_cast<int>(InvFilter::all)));
    }
    const std::optional<int> row = m_model->row_of(line);
    // Still possible when the box already stood on "Все товары", since setting the same index
    // emits nothing.
    if (!row) {
        return;
    }
    const QModelIndex fact = m_model->index(*row, InventoryModel::fact_column);
    m_table->setCurrentIndex(fact);
    m_table->scrollTo(fact);
}

void WarehouseInventoryView::choose_filter() {
    m_model->set_filter(static_cast<InvFilter>(m_filter->currentData().toInt()));
}

void WarehouseInventoryView::fill_from_book() {
    m_model->fill_from_book();
}

void WarehouseInventoryView::zero_facts() {
    // Asked first because the facts of all products are replaced, not just of the lines shown.
    if (!ask_confirm(this, QStringLiteral("Обнулить факт"),
                     QStringLiteral("Выставить фактический остаток 0 по всем товарам?"),
                     QStringLiteral("Обнулить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    m_model->zero_all();
}

void WarehouseInventoryView::cancel_session() {
    if (!m_counting) {
        return;
    }
    // The question appears only when some fact was touched; an untouched count closes at once.
    if (m_model->count().any_touched() &&
        !ask_confirm(this, QStringLiteral("Отменить инвентаризацию"),
                     QStringLiteral("Несохранённые факты будут потеряны. Продолжить?"),
                     QStringLiteral("Отменить пересчёт"), QStringLiteral("Вернуться"), true)) {
        return;
    }
    end_session();
}

// Checks in order that something differs, that a surplus with a cost has an account, and that the
// user agrees. The request goes out only after all three, and until it succeeds the session stays
// open.
void WarehouseInventoryView::apply() {
    if (!m_counting) {
        return;
    }
    const InventoryCount& count = m_model->count();
    const InvStats stats = count.stats();
    if (stats.differing == 0) {
        AppMessageBox::information(this, kTitle, QStringLiteral("Расхождений нет."));
        return;
    }
    const std::optional<std::int64_t> account = chosen_account();
    // A surplus cost of 0.005 passes without an account, while 0.01 is over the tolerance and
    // needs one. Comparing with zero instead would let a tiny floating-point remainder demand an
    // account.
    if (count.surplus_cost() > kMoneyTolerance && !account) {
        AppMessageBox::warning(
            this, kTitle,
            QStringLiteral("Есть излишки с себестоимостью — выберите счёт для списания."));
        return;
    }
    if (!ask_confirm(this, QStringLiteral("Применить"), apply_question(stats),
                     QStringLiteral("Применить"), QStringLiteral("Отмена"))) {
        return;
    }
    call_runner().run<backend::InventoryApplyOut>(
        this, QStringLiteral("apply"),
        {.work = [payload = count.apply_payload(account, m_comment->text())](
                     ApiClient& client) { return CatalogApi(client).apply_inventory(payload); },
         .done =
             [this](backend::InventoryApplyOut out) {
                 // The application-wide event goes out before this view's own signal. end_session
                 // comes last because it clears the model and the comment.
                 emit app_events().products_changed();
                 emit changed();
                 AppMessageBox::information(this, kTitle,
                                            out.message.empty()
                                                ? QStringLiteral("Остатки обновлены.")
                                                : QString::fromStdString(out.message));
                 end_session();
             },
         .failed =
             [this](const QString& error) {
                 // The count stays open with its facts, so the user can correct something and
                 // apply again.
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось применить:\n") + error);
             },
         .busy = {m_apply, m_cancel, m_fill, m_zero, m_scan, m_scan_btn, m_filter, m_table}});
}

// Takes the figures from the count itself rather than from the table's rows.
void WarehouseInventoryView::show_stats() {
    m_stats->setText(stats_text(m_model->count().stats()));
}

}  // namespace vendello::app
