#include "app/terminal/sales_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/kiosk_api.h"
#include "app/api/product_lookup.h"
#include "app/api/settings_model.h"
#include "app/api/task_api.h"
#include "app/catalog/category_tree_combo.h"
#include "app/settings/tab_list.h"
#include "app/terminal/product_grid.h"
#include "app/terminal/scale_barcode.h"
#include "app/terminal/scan_multiplier.h"
#include "app/terminal/sellable_entries.h"
#include "app/ui/accessible_name.h"
#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/search_pause.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// Scales print the product's code with leading zeros ("00123" for 123).
std::optional<Product> find_scale_product(const std::vector<Product>& products,
                                          const QString& code) {
    if (auto found = find_product_by_code(products, code)) {
        return found;
    }
    QString bare = code;
    while (bare.size() > 1 && bare.startsWith(QLatin1Char('0'))) {
        bare.remove(0, 1);
    }
    return bare == code ? std::nullopt : find_product_by_code(products, bare);
}

const QString kProductsTab = QStringLiteral("products");
const QString kServicesTab = QStringLiteral("services");
const QString kServicesCategory = QStringLiteral("Услуги");

QString empty_text(const QString& tab) {
    if (tab == QLatin1String("tasks")) {
        return QStringLiteral("Решённых задач для продажи нет");
    }
    if (tab == QLatin1String("preorders")) {
        return QStringLiteral("Нет предзаказов, готовых к выдаче");
    }
    if (tab == QLatin1String("dishes")) {
        return QStringLiteral("Блюд в меню пока нет");
    }
    return QStringLiteral("Ничего не найдено");
}

}  // namespace

SalesPanel::SalesPanel(const QString& key, const QString& title, QWidget* parent)
    : TerminalPage(key, title, parent) {
    setObjectName(QStringLiteral("terminalRoot"));
    set_style_class(this, "terminalRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 12, 12);
    root->setSpacing(10);

    // Tabs and the shift card.
    m_top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top->setSpacing(12);
    m_tab_bar = new QFrame(this);
    m_tab_bar->setObjectName(QStringLiteral("segmentBar"));
    set_style_class(m_tab_bar, "segmentBar");
    m_tab_layout = new QHBoxLayout(m_tab_bar);
    m_tab_layout->setContentsMargins(4, 4, 4, 4);
    m_tab_layout->setSpacing(3);
    m_top->addWidget(m_tab_bar, 0, Qt::AlignLeft);

    auto* shift_card = new QFrame(this);
    m_shift_card = shift_card;
    shift_card->setObjectName(QStringLiteral("shiftCard"));
    set_style_class(shift_card, "shiftCard");
    auto* shift_layout = new QHBoxLayout(shift_card);
    shift_layout->setContentsMargins(12, 8, 12, 8);
    shift_layout->setSpacing(10);
    m_shift_dot = new QLabel(QStringLiteral("●"), shift_card);
    m_shift_dot->setObjectName(QStringLiteral("shiftDot"));
    auto* shift_text = new QVBoxLayout;
    shift_text->setSpacing(1);
    m_shift_line = new QLabel(shift_card);
    m_shift_line->setObjectName(QStringLiteral("shiftLine"));
    set_style_class(m_shift_line, "pageMuted");
    m_shift_line->setFont(font_body(13, QFont::DemiBold));
    // The hint gives way first when the row is short of room.
    m_shift_hint = new ElidedLabel(QString(), 1, shift_card);
    m_shift_hint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_shift_hint->setObjectName(QStringLiteral("shiftHint"));
    set_style_class(m_shift_hint, "muted");
    m_main_pc_line = new QLabel(shift_card);
    m_main_pc_line->setObjectName(QStringLiteral("mainPcLine"));
    set_style_class(m_main_pc_line, "muted");
    m_main_pc_line->hide();
    shift_text->addWidget(m_shift_line);
    shift_text->addWidget(m_shift_hint);
    shift_text->addWidget(m_main_pc_line);
    m_shift_button = new QPushButton(shift_card);
    m_shift_button->setObjectName(QStringLiteral("shiftToggleBtn"));
    set_style_class(m_shift_button, "primaryBtn");
    connect(m_shift_button, &QPushButton::clicked, this, &TerminalPage::open_shift_clicked);
    auto* journal = new QPushButton(QStringLiteral("Журнал"), shift_card);
    journal->setObjectName(QStringLiteral("shiftJournalBtn"));
    set_style_class(journal, "secondaryBtn");
    name_by_text(journal);
    connect(journal, &QPushButton::clicked, this, &TerminalPage::journal_clicked);
    shift_layout->addWidget(m_shift_dot);
    shift_layout->addLayout(shift_text);
    shift_layout->addWidget(m_shift_button);
    shift_layout->addWidget(journal);
    m_top->addWidget(shift_card, 0, Qt::AlignRight);
    root->addLayout(m_top);

    // Barcode, search and category.
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_barcode->setPlaceholderText(QStringLiteral("Штрихкод"));
    m_barcode->setMaximumWidth(160);
    m_barcode->setClearButtonEnabled(true);
    m_barcode->setToolTip(
        QStringLiteral("USB-сканер в режиме HID: отсканируйте код и нажмётся Enter"));
    m_barcode->setAccessibleName(QStringLiteral("Штрихкод"));
    connect(m_barcode, &QLineEdit::returnPressed, this, &SalesPanel::scan_from_field);
    connect(m_barcode, &QLineEdit::textEdited, this,
            [this](const QString& text) { take_typed_multiplier(m_barcode, text); });
    m_multiplier_badge = new QLabel(this);
    m_multiplier_badge->setObjectName(QStringLiteral("scanMultiplier"));
    set_style_class(m_multiplier_badge, "successText");
    m_multiplier_badge->setToolTip(
        QStringLiteral("Количество для следующего товара. Esc — сбросить"));
    m_multiplier_badge->hide();
    m_clear_multiplier = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_clear_multiplier->setContext(Qt::WidgetWithChildrenShortcut);
    m_clear_multiplier->setEnabled(false);
    connect(m_clear_multiplier, &QShortcut::activated, this,
            [this] { set_multiplier(std::nullopt); });
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("productSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию или артикулу..."));
    m_search->setAccessibleName(QStringLiteral("Поиск по названию или артикулу"));
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { take_typed_multiplier(m_search, text); });
    // "Все категории" first; products without a category are not offered as a choice.
    CategoryPickerOptions picker;
    picker.allow_none = false;
    picker.all_label = QString::fromUtf8(kAllCategories);
    m_category = new CategoryTreeCombo(picker, this);
    m_category->setObjectName(QStringLiteral("terminalCategory"));
    m_category->setMinimumWidth(180);
    m_category->setMaximumWidth(240);
    m_category->setAccessibleName(QStringLiteral("Категория"));
    filters->addWidget(m_barcode);
    filters->addWidget(m_multiplier_badge);
    filters->addWidget(m_search, 1);
    filters->addWidget(m_category);
    root->addLayout(filters);

    // The grid, or the empty text in its place.
    auto* canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("contentCanvas"));
    set_style_class(canvas, "contentCanvas");
    canvas->setAttribute(Qt::WA_StyledBackground, true);
    auto* canvas_layout = new QVBoxLayout(canvas);
    canvas_layout->setContentsMargins(0, 4, 0, 0);
    m_grid = new ProductGrid(canvas);
    m_grid->setObjectName(QStringLiteral("productGrid"));
    m_grid->setAccessibleName(QStringLiteral("Товары"));
    connect(m_grid, &ProductGrid::product_selected, this, &SalesPanel::pick_tile);
    // The next page of tasks for sale once the last row is in view.
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_more_tasks && value >= m_grid->verticalScrollBar()->maximum()) {
            load_task_page(true);
        }
    });
    connect(&app_events(), &AppEvents::tasks_changed, this, [this] {
        if (m_active_tab == QLatin1String("tasks")) {
            load_entries();
        }
    });
    m_empty = new QLabel(canvas);
    m_empty->setObjectName(QStringLiteral("terminalEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: #9AA1B2; font-size: 14px;"));
    m_empty->hide();
    canvas_layout->addWidget(m_grid, 1);
    canvas_layout->addWidget(m_empty, 1);
    root->addWidget(canvas, 1);

    pause_search(m_search, 180, this, [this] { refresh_products(false); });
    connect(m_category, &CategoryTreeCombo::categoryChanged, this,
            [this] { refresh_products(false); });
    connect(&product_cache(), &ProductCache::products_reloaded, this, [this] {
        if (m_active_tab == kProductsTab || m_active_tab == kServicesTab) {
            render_from_cache();
        }
        fill_categories();
        settle_waiting_scans(std::nullopt);
    });
    connect(&product_cache(), &ProductCache::reload_failed, this,
            [this](const QString& error) { settle_waiting_scans(error); });
    // A dish saved on the menu page is on sale at once.
    connect(&app_events(), &AppEvents::menu_changed, this, [this] {
        if (m_active_tab == QLatin1String("dishes")) {
            load_entries();
        }
    });
    subscribe(this, [this](bool) { refresh_products(false); });

    set_shift_open(false);
    apply_terminal_tabs();
}

void SalesPanel::apply_terminal_tabs() {
    std::vector<TabEntry> tabs;
    for (const TabEntry& entry : load_terminal_tabs()) {
        if (entry.enabled) {
            tabs.push_back(entry);
        }
    }
    if (tabs.empty()) {
        tabs.push_back({kProductsTab, QStringLiteral("Товары")});
    }
    for (QPushButton* button : m_tab_buttons) {
        button->deleteLater();
    }
    m_tab_buttons.clear();
    const bool known = std::any_of(tabs.begin(), tabs.end(),
                                   [this](const TabEntry& tab) { return tab.key == m_active_tab; });
    if (!known) {
        m_active_tab = tabs.front().key;
    }
    for (const TabEntry& tab : tabs) {
        auto* button = new QPushButton(tab.title.isEmpty() ? tab.key : tab.title, m_tab_bar);
        button->setObjectName(QStringLiteral("terminalTab_") + tab.key);
        set_style_class(button, "ghostTab");
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("tabKey", tab.key);
        button->setProperty("active", tab.key == m_active_tab ? "true" : "false");
        name_by_text(button);
        connect(button, &QPushButton::clicked, this, [this, key = tab.key] { activate_tab(key); });
        m_tab_layout->addWidget(button);
        m_tab_buttons.push_back(button);
    }
    m_category->setVisible(m_active_tab == kProductsTab || m_active_tab == kServicesTab);
    place_top_row();
    refresh_products(true);
}

void SalesPanel::activate_tab(const QString& key) {
    m_active_tab = key;
    for (QPushButton* button : m_tab_buttons) {
        set_state_property(button, "active", button->property("tabKey").toString() == key);
    }
    m_category->setVisible(key == kProductsTab || key == kServicesTab);
    refresh_products(true);
}

void SalesPanel::set_shift_open(bool open, const QString& elapsed) {
    if (open && m_shift_open) {
        m_shift_line->setText(QStringLiteral("Смена открыта  %1").arg(elapsed));
        return;
    }
    m_shift_open = open;
    m_shift_dot->setStyleSheet(
        QStringLiteral("color: %1; font-size: 10px;")
            .arg(open ? QStringLiteral("#22A06B") : QStringLiteral("#E5484D")));
    m_shift_line->setText(
        QStringLiteral("Смена %1  %2")
            .arg(open ? QStringLiteral("открыта") : QStringLiteral("закрыта"), elapsed));
    m_shift_button->setText(open ? QStringLiteral("Закрыть смену")
                                 : QStringLiteral("Открыть смену"));
    name_by_text(m_shift_button);
    m_shift_hint->set_full_text(open ? QString()
                                     : QStringLiteral("Откройте смену, чтобы продавать"));
    m_shift_hint->setVisible(!open);
    place_top_row();
}

void SalesPanel::set_main_pc_line(const QString& line) {
    m_main_pc_line->setText(line);
    m_main_pc_line->setVisible(!line.isEmpty());
    place_top_row();
}

void SalesPanel::resizeEvent(QResizeEvent* event) {
    TerminalPage::resizeEvent(event);
    place_top_row();
}

void SalesPanel::place_top_row() {
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const int needed =
        m_tab_bar->sizeHint().width() + m_top->spacing() + m_shift_card->minimumSizeHint().width();
    const bool side_by_side = needed <= room;
    m_top->setDirection(side_by_side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_top->setAlignment(m_shift_card, side_by_side ? Qt::AlignRight : Qt::AlignLeft);
}

void SalesPanel::refresh_products(bool reload) {
    if (reload) {
        // The answer re-renders the products tabs through products_reloaded.
        product_cache().reload(true);
    }
    if (m_active_tab == kProductsTab || m_active_tab == kServicesTab) {
        render_from_cache();
    } else if (m_active_tab == QLatin1String("tasks") || m_active_tab == QLatin1String("dishes")) {
        load_entries();
    } else {
        render_entries({});
    }
}

void SalesPanel::render_from_cache() {
    const std::optional<QSet<QString>> names = m_category->match_names();
    const bool services = m_active_tab == kServicesTab;
    std::vector<const Product*> shown = filter_products(cached_products(), m_search->text(),
                                                        QString::fromUtf8(kAllCategories), names);
    std::erase_if(shown, [services](const Product* product) {
        const bool is_service = product->is_service || product->category == kServicesCategory;
        return services ? !is_service : is_service || product->stock <= 0;
    });
    render(std::move(shown));
}

void SalesPanel::load_entries() {
    const bool tasks = m_active_tab == QLatin1String("tasks");
    const QString search = m_search->text();
    render_entries({});
    m_more_tasks = false;
    if (tasks) {
        load_task_page(false);
        return;
    }
    call_runner().run<std::vector<Product>>(
        this, QStringLiteral("entries"),
        {.work =
             [search](ApiClient& api) { return dish_entries(KioskApi(api).menu_dishes(), search); },
         .done = [this](std::vector<Product> entries) { render_entries(std::move(entries)); }});
}

void SalesPanel::load_task_page(bool more) {
    // The server searches and pages the tasks for sale; the shop may have sold thousands.
    const std::string search = m_search->text().trimmed().toStdString();
    std::optional<std::int64_t> before_id;
    if (more) {
        if (m_entries.empty()) {
            return;
        }
        before_id = m_entries.back().id.section(QLatin1Char(':'), 1).toLongLong();
    }
    m_more_tasks = false;
    // The same key as the first page of any tab, so a newer load drops an older answer.
    call_runner().run<std::vector<Product>>(
        this, QStringLiteral("entries"),
        {.work =
             [search, before_id](ApiClient& api) {
                 return task_entries(TaskApi(api).sellable_page(search, kTaskPageSize, before_id),
                                     QString());
             },
         .done =
             [this, more](std::vector<Product> entries) {
                 if (m_active_tab != QLatin1String("tasks")) {
                     return;
                 }
                 m_more_tasks = static_cast<int>(entries.size()) >= kTaskPageSize;
                 if (!more) {
                     render_entries(std::move(entries));
                     return;
                 }
                 const int at = m_grid->verticalScrollBar()->value();
                 std::vector<Product> all = std::move(m_entries);
                 all.insert(all.end(), entries.begin(), entries.end());
                 render_entries(std::move(all));
                 m_grid->verticalScrollBar()->setValue(at);
             }});
}

void SalesPanel::render_entries(std::vector<Product> entries) {
    m_entries = std::move(entries);
    std::vector<const Product*> shown;
    shown.reserve(m_entries.size());
    for (const Product& entry : m_entries) {
        shown.push_back(&entry);
    }
    render(std::move(shown));
}

void SalesPanel::render(std::vector<const Product*> products) {
    // The new list first: showing or hiding lays the grid out at once, and the list it held may
    // point into a cache that has just been replaced.
    const bool empty = products.empty();
    m_grid->set_products(std::move(products));
    m_empty->setText(empty_text(m_active_tab));
    m_empty->setVisible(empty);
    m_grid->setVisible(!empty);
}

void SalesPanel::fill_categories() {
    m_category->set_categories(product_cache().category_records());
}

std::optional<Product> SalesPanel::find_cached_product(const QString& id) const {
    for (const Product* product : m_grid->products()) {
        if (product->id == id) {
            return *product;
        }
    }
    return std::nullopt;
}

void SalesPanel::scan_from_field() {
    // "3*" and a code scanned straight after it, before the field took the count.
    const std::optional<TypedMultiplier> typed = split_multiplier(m_barcode->text());
    if (typed && !typed->code.isEmpty()) {
        set_multiplier(typed->count);
        handle_barcode_scan(typed->code);
        return;
    }
    handle_barcode_scan(m_barcode->text());
}

void SalesPanel::take_typed_multiplier(QLineEdit* field, const QString& text) {
    const std::optional<TypedMultiplier> typed = split_multiplier(text);
    if (!typed || !typed->code.isEmpty()) {
        return;
    }
    set_multiplier(typed->count);
    field->clear();
}

void SalesPanel::set_multiplier(std::optional<QString> count) {
    m_multiplier = std::move(count);
    m_multiplier_badge->setText(m_multiplier ? multiplier_badge(*m_multiplier) : QString());
    m_multiplier_badge->setAccessibleName(
        QStringLiteral("Количество для следующего товара: %1").arg(m_multiplier_badge->text()));
    m_multiplier_badge->setVisible(m_multiplier.has_value());
    m_clear_multiplier->setEnabled(m_multiplier.has_value());
}

void SalesPanel::pick_tile(const QString& id) {
    for (const Product* product : m_grid->products()) {
        if (product->id == id) {
            offer(*product, std::nullopt);
            return;
        }
    }
}

bool SalesPanel::handle_barcode_scan(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        return false;
    }
    m_barcode->clear();
    m_barcode->setFocus();
    if (const std::optional<Product> found = find_product_by_code(cached_products(), trimmed)) {
        return offer_scanned(*found, std::nullopt);
    }
    // A code the cache does not know may be a product added since: the scan is settled once the
    // cache has been reloaded (by this reload or one already out).
    m_waiting_scans.append(trimmed);
    if (!product_cache().reloading()) {
        product_cache().reload(false);
    }
    return false;
}

void SalesPanel::settle_waiting_scans(const std::optional<QString>& reload_error) {
    const QStringList waiting = std::exchange(m_waiting_scans, {});
    for (const QString& code : waiting) {
        settle_scan(code, reload_error);
    }
}

void SalesPanel::settle_scan(const QString& code, const std::optional<QString>& reload_error) {
    std::optional<Product> found = find_product_by_code(cached_products(), code);
    // A shop's own code in the scale range that the catalogue knows stays that product.
    std::optional<double> weighed;
    if (!found) {
        if (const auto scale = parse_scale_barcode(
                code, ScaleRules::from_setting(settings_model().value(kScalePrefixesKey)))) {
            found = find_scale_product(cached_products(), scale->product_code);
            if (found) {
                weighed = scale_quantity(*scale, found->unit, found->price);
                if (!weighed) {
                    found.reset();
                }
            }
        }
    }
    if (found) {
        offer_scanned(*found, weighed);
        return;
    }
    if (reload_error) {
        AppMessageBox::warning(this, QStringLiteral("Сканер"),
                               QStringLiteral("Товар со штрихкодом «%1» не найден: не удалось "
                                              "обновить список товаров:\n%2")
                                   .arg(code, *reload_error));
        return;
    }
    AppMessageBox::information(
        this, QStringLiteral("Сканер"),
        QStringLiteral("Товар со штрихкодом «%1» не найден.\nПроверьте barcode/артикул в "
                       "карточке товара на складе.")
            .arg(code));
}

bool SalesPanel::offer_scanned(const Product& found, std::optional<double> weighed) {
    if (!found.is_service && found.stock <= 0) {
        AppMessageBox::warning(this, QStringLiteral("Сканер"),
                               QStringLiteral("«%1» найден, но остаток 0.").arg(found.name));
        return false;
    }
    return offer(found, weighed);
}

bool SalesPanel::offer(const Product& product, std::optional<double> measured) {
    // The count is used up by this product, whether it fits or not.
    const std::optional<QString> count = m_multiplier;
    set_multiplier(std::nullopt);
    if (count) {
        const std::optional<double> qty =
            multiplied_quantity(*count, product, measured.value_or(1));
        if (!qty) {
            AppMessageBox::warning(this, QStringLiteral("Чек"),
                                   multiplier_refusal(*count, product));
            return false;
        }
        measured = qty;
    }
    if (measured) {
        emit product_counted(product.id, *measured);
    } else {
        emit product_selected(product.id);
    }
    return true;
}

void SalesPanel::focus_scan_field() {
    m_barcode->setFocus();
}

}  // namespace vendello::app
