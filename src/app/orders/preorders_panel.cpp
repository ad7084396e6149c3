#include "app/orders/preorders_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/task_api.h"
#include "app/devices/document_printing.h"
#include "app/orders/preorder_dialog.h"
#include "app/orders/preorder_table_model.h"
#include "app/pages/page_change.h"
#include "app/pages/page_load_failure.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/page_header.h"
#include "app/ui/search_pause.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/card_grid.h"
#include "app/warehouse/card_table_stack.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "app/warehouse/supply_rules.h"
#include "app/warehouse/wh_stat_card.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Предзаказы");
const QString kViewModeKey = QStringLiteral("view_mode_preorders");

std::vector<CellButton> print_edit_delete() {
    return {{QStringLiteral("print"), QStringLiteral("🖨"), QStringLiteral("Печать"),
             QStringLiteral("whActBtn")},
            {QStringLiteral("edit"), QStringLiteral("✎"), QStringLiteral("Редактировать"),
             QStringLiteral("whActBtn")},
            {QStringLiteral("delete"), QStringLiteral("×"), QStringLiteral("Удалить"),
             QStringLiteral("whActDanger")}};
}

// The row's actions: "→" first for a status with a next step.
std::vector<CellButton> row_buttons(const PreorderItem& item) {
    std::vector<CellButton> out;
    if (const auto step = preorder_step(item.status)) {
        out.push_back(
            {QStringLiteral("step"), QStringLiteral("→"), step->text, QStringLiteral("whActBtn")});
    }
    for (CellButton& button : print_edit_delete()) {
        out.push_back(std::move(button));
    }
    return out;
}

void run_key(PreordersPanel* panel, std::int64_t id, const QString& key) {
    if (key == QLatin1String("step")) {
        panel->step_preorder(id);
    } else if (key == QLatin1String("print")) {
        panel->print_preorder(id);
    } else if (key == QLatin1String("edit")) {
        panel->edit_preorder(id);
    } else if (key == QLatin1String("delete")) {
        panel->delete_preorder(id);
    }
}

class PreorderCard : public QFrame {
public:
    PreorderCard(const PreorderItem& item, PreordersPanel* panel, QWidget* parent)
        : QFrame(parent) {
        set_style_class(this, "preorderCard");
        setFixedSize(kSupplyCardWidth, kSupplyCardHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->setSpacing(3);

        auto* top = new QHBoxLayout();
        auto* title = new ElidedLabel(item.title, 2, this);
        title->setFont(font_head(14, QFont::Bold));
        top->addWidget(title, 1);
        auto* badge = new QLabel(item.status_label, this);
        set_style_class(badge, item.status_obj.toLatin1().constData());
        badge->setObjectName(QStringLiteral("preorderBadge"));
        top->addWidget(badge, 0, Qt::AlignTop);
        layout->addLayout(top);

        const std::pair<QString, QString> rows[] = {
            {QStringLiteral("ID"), QString::number(item.id)},
            {QStringLiteral("Клиент"), preorder_client_line(item)},
            {QStringLiteral("Товар"), or_dash(item.product)},
            {QStringLiteral("Сумма"), signed_money_text(item.total)},
            {QStringLiteral("Предоплата"), signed_money_text(item.prepaid)},
            {QStringLiteral("Оплачено"), signed_money_text(item.paid)},
            {QStringLiteral("Остаток"), signed_money_text(item.balance)},
            {QStringLiteral("Выдача"), item.issue},
            {QStringLiteral("Создан"), item.created}};
        for (const auto& [caption, value] : rows) {
            auto* line = new QHBoxLayout();
            auto* label = new QLabel(caption, this);
            set_style_class(label, "pageMuted");
            label->setFixedWidth(90);
            line->addWidget(label);
            line->addWidget(new ElidedLabel(value, 1, this), 1);
            layout->addLayout(line);
        }
        layout->addStretch(1);

        const std::int64_t id = item.id;
        if (const auto step = preorder_step(item.status)) {
            auto* button = new QPushButton(step->text, this);
            button->setObjectName(QStringLiteral("preorderStep"));
            set_style_class(button, "primaryBtn");
            name_by_text(button);
            connect(button, &QPushButton::clicked, panel,
                    [panel, id] { panel->step_preorder(id); });
            layout->addWidget(button);
        }
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(6);
        buttons->addStretch(1);
        for (const CellButton& action : print_edit_delete()) {
            auto* button = new QPushButton(action.text, this);
            set_style_class(button, action.style.toLatin1().constData());
            button->setFixedSize(30, 30);
            button->setCursor(Qt::PointingHandCursor);
            button->setToolTip(action.tooltip);
            button->setAccessibleName(action.tooltip);
            const QString key = action.key;
            connect(button, &QPushButton::clicked, panel,
                    [panel, id, key] { run_key(panel, id, key); });
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
        enable_card_click(this, [panel, id] { panel->open_details(id); });
    }
};

}  // namespace

PreordersPanel::PreordersPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    set_style_class(this, "pageRoot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);

    m_add = add_page_header(layout, this, kTitle, QStringLiteral("+ Предзаказ"));
    connect(m_add, &QPushButton::clicked, this, &PreordersPanel::create_preorder);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    const WhStatLook look{.card = "pageStatCard", .label = "pageStatLabel", .value_points = 16};
    m_count = new WhStatCard(QStringLiteral("ПРЕДЗАКАЗОВ"), QColor(0x6E, 0x4B, 0xF8),
                             QColor(0xED, 0xE9, 0xFE), QString(), this, look);
    m_active = new WhStatCard(QStringLiteral("АКТИВНЫХ"), QColor(0x25, 0x63, 0xEB),
                              QColor(0xDB, 0xEA, 0xFE), QString(), this, look);
    m_balance = new WhStatCard(QStringLiteral("ОСТАТОК К ОПЛАТЕ"), QColor(0xD9, 0x77, 0x06),
                               QColor(0xFE, 0xF3, 0xC7), QString(), this, look);
    for (WhStatCard* card : {m_count, m_active, m_balance}) {
        card->setMinimumHeight(78);
        card->set_value(QStringLiteral("—"));
        figures->addWidget(card, 1);
    }
    layout->addLayout(figures);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("preorderStatusFilter"));
    m_status->setAccessibleName(QStringLiteral("Статус"));
    m_status->setMinimumWidth(150);
    m_status->addItem(QStringLiteral("Все статусы"), QStringLiteral("all"));
    for (const char* code : {"new", "confirmed", "issued"}) {
        m_status->addItem(preorder_status_label(QLatin1String(code)), QLatin1String(code));
    }
    connect(m_status, &QComboBox::currentIndexChanged, this, &PreordersPanel::refresh);
    filters->addWidget(m_status);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("preordersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию, клиенту или товару..."));
    m_search->setAccessibleName(QStringLiteral("Поиск предзаказов"));
    m_search_timer = pause_search(m_search, kSearchPauseMs, this, [this] { refresh(); });
    filters->addWidget(m_search, 1);
    m_table = new QTableView(this);
    m_stack = new CardTableStack(kViewModeKey, this, m_table, 0, QString(), this);
    m_stack->grid()->setObjectName(QStringLiteral("preordersCardsScroll"));
    connect(m_stack, &CardTableStack::mode_changed, this, &PreordersPanel::redraw);
    filters->addWidget(m_stack->toggle());
    layout->addLayout(filters);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("preordersEmpty"));
    set_style_class(m_empty, "pageMuted");
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty);

    m_model = new PreorderTableModel(this);
    m_table->setObjectName(QStringLiteral("preordersTable"));
    set_style_class(m_table, "whTable");
    m_table->setModel(m_model);
    make_list_table(m_table, 52);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(PreorderTableModel::title, QHeaderView::Stretch);
    head->setSectionResizeMode(PreorderTableModel::actions, QHeaderView::Fixed);
    head->resizeSection(PreorderTableModel::actions, 160);
    m_actions = new CellButtonsDelegate(
        PreorderTableModel::actions,
        [this](int row) { return row_buttons(m_model->preorder(row)); }, m_table);
    m_table->setItemDelegate(m_actions);
    connect(m_actions, &CellButtonsDelegate::clicked, this,
            [this](int row, const QString& key) { run_key(this, m_model->preorder(row).id, key); });
    enable_table_row_click(m_table, [this](int row) { open_details(m_model->preorder(row).id); },
                           {PreorderTableModel::actions});
    name_table(m_table, kTitle);
    layout->addWidget(m_stack, 1);

    m_more = new QPushButton(QStringLiteral("Показать ещё"), this);
    set_style_class(m_more, "secondaryBtn");
    m_more->setAccessibleName(QStringLiteral("Показать ещё предзаказы"));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &PreordersPanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);
}

void PreordersPanel::refresh() {
    m_search_timer->stop();
    load(false);
}

void PreordersPanel::show_more() {
    if (!m_preorders.empty()) {
        load(true);
    }
}

void PreordersPanel::set_status_filter(const QString& status) {
    m_status->setCurrentIndex(std::max(0, m_status->findData(status)));
}

void PreordersPanel::set_view_mode(const QString& mode) {
    m_stack->set_mode(mode);
}

QString PreordersPanel::view_mode() const {
    return m_stack->mode();
}

QList<QWidget*> PreordersPanel::cards() const {
    return m_stack->cards();
}

QString PreordersPanel::count_text() const {
    return m_count->value();
}

QString PreordersPanel::active_text() const {
    return m_active->value();
}

QString PreordersPanel::balance_text() const {
    return m_balance->value();
}

void PreordersPanel::load(bool more) {
    const QString chosen = m_status->currentData().toString();
    std::optional<std::string> status;
    if (chosen != QLatin1String("all")) {
        status = chosen.toStdString();
    }
    const std::string search = m_search->text().trimmed().toStdString();
    std::optional<std::int64_t> before_id;
    if (more) {
        before_id = m_preorders.back().id;
    }
    // One key for first pages and further ones: a newer load drops the answer of an older one.
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [status, search, before_id, more](ApiClient& api) {
                 TaskApi tasks(api);
                 Loaded loaded{.more = more};
                 for (const backend::PreorderOut& preorder :
                      tasks.preorder_page(status, search, kPageSize, before_id)) {
                     loaded.preorders.push_back(preorder_item(preorder));
                 }
                 // The figures are over every preorder, whatever the filter shows.
                 if (!more) {
                     loaded.summary = tasks.preorder_summary();
                 }
                 return loaded;
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed = page_load_failure(this, kTitle, QStringLiteral("Не удалось загрузить:\n"), more,
                                     [this] {
                                         m_preorders.clear();
                                         m_has_more = false;
                                         redraw();
                                     }),
         .busy = {m_more}});
}

void PreordersPanel::show_loaded(Loaded loaded) {
    m_has_more = static_cast<int>(loaded.preorders.size()) >= kPageSize;
    if (loaded.summary) {
        m_total_count = loaded.summary->count;
        m_count->set_value(QString::number(loaded.summary->count));
        m_active->set_value(QString::number(loaded.summary->active));
        m_balance->set_value(signed_money_text(loaded.summary->active_balance));
    }
    if (loaded.more) {
        m_preorders.insert(m_preorders.end(), loaded.preorders.begin(), loaded.preorders.end());
        if (m_stack->rows()) {
            m_model->append_preorders(loaded.preorders);
        }
        m_stack->append_items(m_preorders.size());
        m_more->setVisible(m_has_more);
    } else {
        m_preorders = std::move(loaded.preorders);
        redraw();
    }
    emit preorders_shown();
}

void PreordersPanel::redraw() {
    // Only the view on screen holds the items; the other is filled when switched to.
    m_model->set_preorders(m_stack->rows() ? m_preorders : std::vector<PreorderItem>{});
    m_stack->show_items(m_preorders.size(), [this](std::size_t index, QWidget* host) {
        return new PreorderCard(m_preorders[index], this, host);
    });
    m_more->setVisible(m_has_more);
    update_empty();
}

void PreordersPanel::update_empty() {
    const bool empty = m_preorders.empty();
    m_empty->setText(m_total_count > 0 ? QStringLiteral("Ничего не найдено")
                                       : QStringLiteral("Предзаказов пока нет. Создайте первый."));
    m_empty->setVisible(empty);
    m_stack->setVisible(!empty);
}

const PreorderItem* PreordersPanel::find_preorder(std::int64_t preorder_id) const {
    for (const PreorderItem& item : m_preorders) {
        if (item.id == preorder_id) {
            return &item;
        }
    }
    return nullptr;
}

void PreordersPanel::save(std::optional<std::int64_t> preorder_id, const nlohmann::json& body,
                          const QString& failure) {
    run_page_change(this, QStringLiteral("save"), kTitle,
                    {.work =
                         [preorder_id, body](ApiClient& api) {
                             if (preorder_id) {
                                 TaskApi(api).update_preorder(*preorder_id, body);
                             } else {
                                 TaskApi(api).create_preorder(body);
                             }
                         },
                     .done = [this] { refresh(); },
                     .failure = failure,
                     .busy = {m_add, m_table, m_stack->grid()->host()}});
}

void PreordersPanel::create_preorder() {
    PreorderDialog dialog(std::nullopt, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        save(std::nullopt, dialog.payload(), QStringLiteral("Не удалось создать:\n"));
    }
}

void PreordersPanel::edit_preorder(std::int64_t preorder_id) {
    const PreorderItem* item = find_preorder(preorder_id);
    if (!item) {
        return;
    }
    PreorderDialog dialog(*item, this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        save(preorder_id, dialog.payload(), QStringLiteral("Не удалось сохранить:\n"));
    }
}

void PreordersPanel::step_preorder(std::int64_t preorder_id) {
    const PreorderItem* item = find_preorder(preorder_id);
    if (!item) {
        return;
    }
    if (const auto step = preorder_step(item->status)) {
        save(preorder_id, {{"status", step->target.toStdString()}},
             QStringLiteral("Не удалось обновить статус:\n"));
    }
}

void PreordersPanel::delete_preorder(std::int64_t preorder_id) {
    const PreorderItem* item = find_preorder(preorder_id);
    if (!item || !ask_confirm(this, QStringLiteral("Удалить предзаказ"),
                              QStringLiteral("Удалить предзаказ «%1» (№%2)?\nЭто действие нельзя "
                                             "отменить.")
                                  .arg(item->title)
                                  .arg(item->id),
                              QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    run_page_change(
        this, QStringLiteral("delete"), kTitle,
        {.work = [preorder_id](ApiClient& api) { TaskApi(api).delete_preorder(preorder_id); },
         .done = [this] { refresh(); },
         .failure = QStringLiteral("Не удалось удалить:\n"),
         .busy = {m_add, m_table, m_stack->grid()->host()}});
}

void PreordersPanel::print_preorder(std::int64_t preorder_id) {
    const PreorderItem* item = find_preorder(preorder_id);
    if (!item) {
        return;
    }
    const PrintedPreorder slip{.id = QString::number(item->id),
                               .title = item->title,
                               .status = item->status,
                               .status_label = item->status_label,
                               .client_name = item->client_name,
                               .client_phone = item->client_phone,
                               .product_text = item->product,
                               .total = item->total,
                               .prepaid = item->prepaid,
                               .paid = item->paid,
                               .balance = item->balance,
                               .issue_date = item->issue};
    try {
        app::print_preorder(slip, this);
    } catch (const std::exception& error) {
        AppMessageBox::warning(this, kTitle,
                               QStringLiteral("Не удалось напечатать:\n") + error.what());
    }
}

void PreordersPanel::open_details(std::int64_t preorder_id) {
    const PreorderItem* item = find_preorder(preorder_id);
    if (!item) {
        return;
    }
    DetailsDialog dialog(item->title.isEmpty() ? QStringLiteral("Предзаказ") : item->title,
                         {{QStringLiteral("ID"), QString::number(item->id)},
                          {QStringLiteral("Статус"), item->status_label},
                          {QStringLiteral("Клиент"), preorder_client_line(*item)},
                          {QStringLiteral("Товар"), item->product},
                          {QStringLiteral("Сумма"), signed_money_text(item->total)},
                          {QStringLiteral("Предоплата"), signed_money_text(item->prepaid)},
                          {QStringLiteral("Оплачено"), signed_money_text(item->paid)},
                          {QStringLiteral("Остаток"), signed_money_text(item->balance)},
                          {QStringLiteral("Выдача"), item->issue},
                          {QStringLiteral("Создан"), item->created}},
                         std::nullopt, {}, this);
    run_dialog(dialog);
}

}  // namespace vendello::app
