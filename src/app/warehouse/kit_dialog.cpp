#include "app/warehouse/kit_dialog.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/product_cache.h"
#include "app/catalog/category_tree_combo.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/styled_button.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/numbered_sku.h"
#include "app/warehouse/product_pick_dialog.h"
#include "app/warehouse/warehouse_rows.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Комплект");

QLabel* styled_label(const QString& text, const char* style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, style);
    return label;
}

// A caption over a value, as the component row shows its prices and quantity.
QVBoxLayout* captioned(const QString& caption, QWidget* value, QWidget* parent) {
    // The layout is created without a parent, so the caller must hand it to addLayout() or
    // setLayout(), which take ownership. The parent argument is used only for the caption label.
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(styled_label(caption, "kitCompCap", parent));
    column->addWidget(value);
    return column;
}

}  // namespace

KitDialog::KitDialog(QWidget* parent, std::optional<std::int64_t> kit_id)
    : QDialog(parent), m_kit_id(kit_id) {
    style_app_dialog(this);
    setWindowTitle(create_mode() ? QStringLiteral("Новый комплект")
                                 : QStringLiteral("Редактировать комплект"));
    setMinimumSize(780, 680);
    if (parent) {
        resize(std::min(980, std::max(820, parent->width() - 48)),
               std::min(880, std::max(720, parent->height() - 40)));
    } else {
        resize(900, 760);
    }
    m_catalogue = kit_catalogue(product_cache().products(), kit_id);
    m_categories = product_cache().category_records();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(16);
    add_dialog_heading(this, layout,
                       create_mode() ? QStringLiteral("Сборка комплекта")
                                     : QStringLiteral("Редактирование комплекта"));
    layout->addWidget(make_muted_label(QStringLiteral("Товары из состава списываются со склада. "
                                                      "При удалении или замене позиции остаток "
                                                      "возвращается, новый товар списывается."),
                                       this));

    auto* form = new QFormLayout;
    form->setVerticalSpacing(18);
    form->setHorizontalSpacing(12);
    const auto add_row = [this, form](const QString& caption, QWidget* field) {
        QLabel* label = styled_label(caption, "dialogFormLabel", this);
        label->setFixedWidth(150);
        field->setMinimumHeight(36);
        name_by_label(field, label);
        form->addRow(label, field);
    };
    m_name = new QLineEdit(this);
    limit_to_name(m_name);
    m_name->setPlaceholderText(QStringLiteral("Например: ПК Ryzen 5 / 16 / 512"));
    add_row(QStringLiteral("Название *"), m_name);
    m_sku = new QLineEdit(this);
    limit_to_code(m_sku);
    m_sku->setPlaceholderText(QStringLiteral("KIT-10001"));
    add_row(QStringLiteral("Артикул *"), m_sku);
    m_category = new CategoryTreeCombo({.allow_none = true}, this);
    m_category->set_categories(m_categories);
    add_row(QStringLiteral("Категория"), m_category);
    m_sale = new NumberField(this);
    m_sale->setRange(0, 10'000'000);
    m_sale->setDecimals(2);
    m_sale->setSuffix(QStringLiteral(" ₽"));
    m_sale->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_sale->setToolTip(
        QStringLiteral("Сумма цен продажи компонентов. Можно изменить вручную до сохранения."));
    add_row(QStringLiteral("Продажа *"), m_sale);
    if (create_mode()) {
        m_count = new CountField(this);
        m_count->setRange(1, 10'000);
        m_count->setSuffix(QStringLiteral(" шт"));
        add_row(QStringLiteral("Собрать комплектов"), m_count);
        connect(m_count, &QSpinBox::valueChanged, this, &KitDialog::refresh_cost);
    }
    m_barcode = new QLineEdit(this);
    limit_to_code(m_barcode);
    m_barcode->setPlaceholderText(QStringLiteral("Штрихкод (необязательно)"));
    add_row(QStringLiteral("Штрихкод"), m_barcode);
    layout->addLayout(form);
    connect(m_sale, &QDoubleSpinBox::valueChanged, this, &KitDialog::refresh_cost);

    auto* pick = new QFrame(this);
    pick->setObjectName(QStringLiteral("kitPickPanel"));
    set_style_class(pick, "kitPickPanel");
    auto* pick_row = new QHBoxLayout(pick);
    auto* pick_texts = new QVBoxLayout;
    auto* pick_head = new QLabel(QStringLiteral("СОСТАВ СО СКЛАДА"), pick);
    pick_head->setObjectName(QStringLiteral("kitCompHead"));
    set_style_class(pick_head, "kitCompHead");
    pick_texts->addWidget(pick_head);
    auto* pick_meta = new QLabel(
        QStringLiteral("Откройте список товаров и добавьте компоненты в комплект"), pick);
    pick_meta->setObjectName(QStringLiteral("kitCompMeta"));
    set_style_class(pick_meta, "kitCompMeta");
    pick_texts->addWidget(pick_meta);
    pick_row->addLayout(pick_texts, 1);
    QPushButton* add = styled_button(QStringLiteral("Добавить компонент"), "primaryBtn", pick);
    add->setMinimumWidth(180);
    add->setAutoDefault(false);
    pick_row->addWidget(add);
    connect(add, &QPushButton::clicked, this, &KitDialog::add_component);
    layout->addWidget(pick);

    auto* composition = new QFrame(this);
    composition->setObjectName(QStringLiteral("kitCompPanel"));
    set_style_class(composition, "kitCompPanel");
    auto* composition_layout = new QVBoxLayout(composition);
    composition_layout->addWidget(
        styled_label(QStringLiteral("СОСТАВ КОМПЛЕКТА"), "kitCompHead", composition));
    auto* scroll = new QScrollArea(composition);
    scroll->setObjectName(QStringLiteral("kitCompScroll"));
    scroll->setMinimumHeight(200);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows_host = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_rows_host);
    m_rows->setSpacing(8);
    m_rows->addStretch(1);
    scroll->setWidget(m_rows_host);
    composition_layout->addWidget(scroll, 1);
    m_empty =
        new QLabel(QStringLiteral("Добавьте товары со склада — они появятся здесь"), composition);
    m_empty->setObjectName(QStringLiteral("kitCompEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    composition_layout->addWidget(m_empty);
    layout->addWidget(composition, 1);

    m_cost = make_muted_label(QString(), this);
    m_cost->setObjectName(QStringLiteral("kitCostLine"));
    layout->addWidget(m_cost);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = styled_button(QStringLiteral("Отмена"), "secondaryBtn", this);
    m_save = styled_button(
        create_mode() ? QStringLiteral("Собрать комплект") : QStringLiteral("Сохранить"),
        "primaryBtn", this);
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &KitDialog::save);

    if (create_mode()) {
        m_sku->setText(suggest_numbered_sku(product_skus(product_cache().products()),
                                            QStringLiteral("KIT-"), 1000));
        rebuild_rows();
        refresh_cost();
    } else {
        load_kit();
    }
}

void KitDialog::load_kit() {
    // Copied out so that the work step carries a plain number and no pointer to the dialog.
    const std::int64_t id = *m_kit_id;
    call_runner().run<backend::KitOut>(
        this, QStringLiteral("load"),
        {.work = [id](ApiClient& client) { return CatalogApi(client).get_kit(id); },
         .done =
             [this](backend::KitOut kit) {
                 m_name->setText(QString::fromStdString(kit.name));
                 m_sku->setText(QString::fromStdString(kit.sku));
                 m_barcode->setText(QString::fromStdString(kit.barcode.value_or("")));
                 m_category->set_category_id(kit.category_id);
                 // The lines are built from the loaded kit together with m_catalogue, so the
                 // catalogue has to be filled before the load starts.
                 m_lines = kit_lines(kit, m_catalogue);
                 rebuild_rows();
                 lines_changed();
             },
         .failed =
             [this](const QString& error) {
                 // Set before the message and reject(), so it can already be read when the dialog
                 // closes. With no kit loaded there is nothing to edit, so the dialog does not
                 // stay open.
                 m_load_failed = true;
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось загрузить:\n%1").arg(error));
                 reject();
             },
         .busy = {m_save}});
}

void KitDialog::add_component() {
    if (m_catalogue.empty()) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("На складе нет товаров для комплекта."));
        return;
    }
    ProductPickDialog picker(this, m_catalogue, m_categories);
    // Both checks are needed: the id is optional and is dereferenced below, so an accepted picker
    // without a product counts as a cancel.
    if (run_dialog(picker) != QDialog::Accepted || !picker.picked_product_id()) {
        return;
    }
    add_product(*picker.picked_product_id(), picker.picked_quantity());
}

void KitDialog::add_product(std::int64_t product_id, int quantity) {
    for (const Product& product : m_catalogue) {
        // Product ids are stored as text, so each is converted before comparing. An id that is not
        // in the catalogue adds nothing and leaves the sale price alone.
        if (product.id.toLongLong() == product_id) {
            add_kit_line(m_lines, product, quantity);
            rebuild_rows();
            lines_changed();
            return;
        }
    }
}

void KitDialog::set_line_quantity(std::size_t line, int quantity) {
    // An unchanged quantity stops here, so it does not overwrite a sale price set by hand. The
    // rows are not rebuilt, because the spin box already shows the new value and a rebuild would
    // destroy it while the user is typing.
    if (line < m_lines.size() && m_lines[line].quantity != quantity) {
        m_lines[line].quantity = quantity;
        lines_changed();
    }
}

void KitDialog::remove_line(std::size_t line) {
    if (line < m_lines.size()) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
        rebuild_rows();
        lines_changed();
    }
}

void KitDialog::rebuild_rows() {
    // Everything but the closing stretch goes; a removal may come from a row's own button.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const KitLine& line = m_lines[i];
        auto* row = new QFrame(m_rows_host);
        set_style_class(row, "kitCompRow");
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(12, 10, 12, 10);
        cells->setSpacing(12);
        QLabel* sku = styled_label(line.sku, "kitCompSku", row);
        sku->setFixedWidth(92);
        sku->setAlignment(Qt::AlignCenter);
        cells->addWidget(sku);
        auto* texts = new QVBoxLayout;
        QLabel* name = styled_label(line.name, "kitCompName", row);
        name->setToolTip(line.name);
        texts->addWidget(name);
        texts->addWidget(styled_label(
            QStringLiteral("На складе: %1 %2").arg(warehouse_quantity_text(line.stock), line.unit),
            "kitCompMeta", row));
        cells->addLayout(texts, 1);
        auto* quantity = new CountField(row);
        set_style_class(quantity, "kitQtySpin");
        quantity->setFixedSize(64, 30);
        quantity->setRange(1, 100'000);
        quantity->setValue(static_cast<int>(line.quantity));
        quantity->setAccessibleName(QStringLiteral("Количество: ") + line.name);
        connect(quantity, &QSpinBox::valueChanged, this,
                [this, i](int value) { set_line_quantity(i, value); });
        auto* quantity_box = new QWidget(row);
        set_style_class(quantity_box, "kitQtyBox");
        quantity_box->setLayout(captioned(QStringLiteral("Кол-во"), quantity, quantity_box));
        cells->addWidget(quantity_box);
        QLabel* purchase = styled_label(signed_money_text(line.purchase), "kitCompPurchase", row);
        purchase->setToolTip(QStringLiteral("Цена закупки за 1 шт"));
        cells->addLayout(captioned(QStringLiteral("Закупка"), purchase, row));
        QLabel* sale = styled_label(signed_money_text(line.sale), "kitCompBuy", row);
        sale->setToolTip(QStringLiteral(
            "Цена продажи за 1 шт.\nВ поле «Продажа» комплекта суммируются цены × количество."));
        cells->addLayout(captioned(QStringLiteral("Продажа"), sale, row));
        QPushButton* remove = styled_button(QStringLiteral("×"), "whActDanger", row);
        remove->setFixedSize(28, 28);
        remove->setToolTip(QStringLiteral("Убрать из комплекта"));
        remove->setAccessibleName(QStringLiteral("Убрать из комплекта: ") + line.name);
        remove->setAutoDefault(false);
        connect(remove, &QPushButton::clicked, this, [this, i] { remove_line(i); });
        cells->addWidget(remove);
        m_rows->insertWidget(static_cast<int>(i), row);
    }
    m_empty->setVisible(m_lines.empty());
    m_rows_host->parentWidget()->parentWidget()->setVisible(!m_lines.empty());
}

void KitDialog::lines_changed() {
    // Every change to the composition replaces the sale price, including one typed by hand, so a
    // manual price has to be entered after the last change. The field rounds the total to two
    // decimals.
    m_sale->setValue(kit_cost(m_lines).components_total);
    // Called directly because setValue() signals only when the price changes. Changing the
    // quantity of a component with a zero sale price can leave the total the same, yet the cost
    // line still has to be worked out from the new lines.
    refresh_cost();
}

void KitDialog::refresh_cost() {
    m_cost->setText(
        kit_cost_text(m_lines, m_sale->value(), m_count ? m_count->value() : 1, create_mode()));
}

void KitDialog::save() {
    // A returned text is the reason the kit cannot be saved. It is shown, nothing is sent, and the
    // form stays open with its input.
    if (const auto problem =
            kit_save_problem(m_name->text(), m_sku->text(), m_lines, m_sale->value())) {
        AppMessageBox::warning(this, kTitle, *problem);
        return;
    }
    // All fields are read here, before the call starts, so the work step uses only copied values
    // and does not touch the widgets. The number of kits is passed as absent when editing.
    const Json payload = kit_payload(m_name->text(), m_sku->text(), m_category->category_id(),
                                     m_sale->value(), m_barcode->text(), m_lines,
                                     m_count ? std::optional<int>(m_count->value()) : std::nullopt);
    const std::optional<std::int64_t> id = m_kit_id;
    // On failure the error is shown and the dialog stays open, so the user can correct the input
    // and save again.
    call_runner().run<backend::KitOut>(
        this, QStringLiteral("save"),
        {.work =
             [payload, id](ApiClient& client) {
                 CatalogApi api(client);
                 // The presence of an id decides between updating that kit and creating a new one
                 // from the same payload.
                 return id ? api.update_kit(*id, payload) : api.create_kit(payload);
             },
         .done =
             [this](backend::KitOut kit) {
                 // Stored before accept(), so the saved kit is already in place when the dialog
                 // reports success to its caller.
                 m_saved = std::move(kit);
                 accept();
             },
         .failed = [this](const QString& error) { AppMessageBox::warning(this, kTitle, error); },
         .busy = {m_save}});
}

}  // namespace vendello::app
