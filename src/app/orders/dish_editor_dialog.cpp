#include "app/orders/dish_editor_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/kiosk_api.h"
#include "app/api/product_cache.h"
#include "app/orders/dish_products.h"
#include "app/orders/dish_texts.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/styled_button.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/product_pick_dialog.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Меню");

IngredientDraft ingredient_draft(const backend::MenuIngredientOut& item) {
    return {.product_id = item.product_id,
            .name = QString::fromStdString(item.product_name),
            .sku = QString::fromStdString(item.product_sku),
            .unit = QString::fromStdString(item.unit),
            .purchase_price = item.purchase_price,
            .retired = !item.product_active,
            .grams = item.grams};
}

QLabel* total_value(QVBoxLayout* box, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    set_style_class(label, "pageMuted");
    box->addWidget(label);
    auto* value = new QLabel(parent);
    value->setFont(font_head(14));
    box->addWidget(value);
    return value;
}

}  // namespace

DishEditorDialog::DishEditorDialog(const std::optional<backend::MenuDishOut>& dish, QWidget* parent)
    : QDialog(parent) {
    if (dish) {
        m_dish_id = dish->id;
    }
    QVBoxLayout* layout = build_dialog_frame(
        this, dish ? QStringLiteral("Редактировать блюдо") : QStringLiteral("Новое блюдо"),
        QStringLiteral("dishEditor"), 560, false);
    setMinimumSize(560, 480);
    add_dialog_heading(
        this, layout,
        dish ? QStringLiteral("Редактирование блюда") : QStringLiteral("Собрать блюдо"));
    QLabel* hint = make_muted_label(QStringLiteral("Выберите товары со склада и укажите граммы. "
                                                   "Себестоимость считается по закупочной цене "
                                                   "ингредиентов."),
                                    this);
    hint->setObjectName(QStringLiteral("dialogMuted"));
    layout->addWidget(hint);

    auto* form = new QFormLayout;
    form->setVerticalSpacing(10);
    const auto add_field = [this, form](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        set_style_class(label, "dialogFormLabel");
        name_by_label(field, label);
        form->addRow(label, field);
    };
    m_name = new QLineEdit(this);
    limit_to_name(m_name);
    m_name->setPlaceholderText(QStringLiteral("Например: Капучино 300 мл"));
    add_field(QStringLiteral("Название *"), m_name);
    m_price = new NumberField(this);
    m_price->setRange(0, 10'000'000);
    m_price->setDecimals(0);
    m_price->setSuffix(QStringLiteral(" ₽"));
    m_price->setButtonSymbols(QAbstractSpinBox::NoButtons);
    add_field(QStringLiteral("Цена продажи *"), m_price);
    m_note = new QLineEdit(this);
    limit_to_text(m_note);
    m_note->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    add_field(QStringLiteral("Заметка"), m_note);
    layout->addLayout(form);

    auto* head = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Ингредиенты"), this);
    heading->setFont(font_head(14));
    head->addWidget(heading);
    head->addStretch(1);
    QPushButton* add = styled_button(QStringLiteral("+ Ингредиент"), "outlineBtn", this);
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &DishEditorDialog::add_row);
    head->addWidget(add);
    layout->addLayout(head);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(180);
    auto* host = new QWidget(scroll);
    m_rows_layout = new QVBoxLayout(host);
    m_rows_layout->setContentsMargins(0, 0, 0, 0);
    m_rows_layout->setSpacing(8);
    m_rows_layout->addStretch(1);
    scroll->setWidget(host);
    layout->addWidget(scroll, 1);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("menuTotalsBar"));
    set_style_class(bar, "kitPickPanel");
    auto* totals = new QHBoxLayout(bar);
    totals->setContentsMargins(12, 10, 12, 10);
    totals->setSpacing(16);
    const auto box = [totals] {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        totals->addLayout(column, 1);
        return column;
    };
    m_weight = total_value(box(), QStringLiteral("Вес"), bar);
    m_weight->setObjectName(QStringLiteral("menuTotalWeight"));
    m_cost = total_value(box(), QStringLiteral("Себестоимость"), bar);
    m_cost->setObjectName(QStringLiteral("menuTotalCost"));
    m_margin = total_value(box(), QStringLiteral("Маржа"), bar);
    m_margin->setObjectName(QStringLiteral("menuTotalMargin"));
    layout->addWidget(bar);

    m_save = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"), QString(),
                                QStringLiteral("dishSave"));
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &DishEditorDialog::save);
    connect(m_price, &QDoubleSpinBox::valueChanged, this, &DishEditorDialog::refresh_totals);

    if (dish) {
        m_name->setText(QString::fromStdString(dish->name));
        // A long name shows from its beginning.
        m_name->setCursorPosition(0);
        m_price->setValue(dish->sale_price);
        m_note->setText(QString::fromStdString(dish->note.value_or("")));
        for (const backend::MenuIngredientOut& item : dish->ingredients) {
            append_row(ingredient_draft(item));
        }
    }
    if (m_rows.isEmpty()) {
        append_row({});
    }
    refresh_totals();
}

void DishEditorDialog::add_row() {
    append_row({});
    refresh_totals();
}

void DishEditorDialog::append_row(const IngredientDraft& draft) {
    auto* row = new DishIngredientRow(draft, m_rows_layout->parentWidget());
    m_rows_layout->insertWidget(m_rows_layout->count() - 1, row);
    m_rows.append(row);
    connect(row, &DishIngredientRow::changed, this, &DishEditorDialog::refresh_totals);
    connect(row, &DishIngredientRow::pick_requested, this, [this, row] { pick_product(row); });
    connect(row, &DishIngredientRow::remove_requested, this, [this, row] { remove_row(row); });
}

void DishEditorDialog::remove_row(DishIngredientRow* row) {
    if (m_rows.size() <= 1) {
        AppMessageBox::information(this, kTitle, QStringLiteral("Нужен хотя бы один ингредиент."));
        return;
    }
    m_rows.removeOne(row);
    row->deleteLater();
    row->hide();
    refresh_totals();
}

void DishEditorDialog::pick_product(DishIngredientRow* row) {
    with_loaded_products(this, [this, row] {
        if (!m_rows.contains(row)) {
            return;
        }
        ProductPickDialog picker(this, ingredient_candidates(product_cache().products()),
                                 product_cache().category_records(),
                                 QStringLiteral("Выбор ингредиента"),
                                 ProductPickDialog::kDefaultHint);
        picker.hide_quantity();
        if (run_dialog(picker) != QDialog::Accepted) {
            return;
        }
        if (const Product* product = picker.picked_product()) {
            row->set_product({.product_id = product->id.toLongLong(),
                              .name = product->name,
                              .sku = product->sku,
                              .unit = product->unit,
                              .purchase_price = product->purchase_price});
        }
    });
}

double DishEditorDialog::total_grams() const {
    double grams = 0;
    for (const DishIngredientRow* row : m_rows) {
        if (row->cost()) {
            grams += row->draft().grams;
        }
    }
    return grams;
}

double DishEditorDialog::total_cost() const {
    double cost = 0;
    for (const DishIngredientRow* row : m_rows) {
        cost += row->cost().value_or(0);
    }
    return cost;
}

QString DishEditorDialog::weight_text() const {
    return m_weight->text();
}

QString DishEditorDialog::cost_text() const {
    return m_cost->text();
}

QString DishEditorDialog::margin_text() const {
    return m_margin->text();
}

void DishEditorDialog::refresh_totals() {
    const double cost = total_cost();
    m_weight->setText(app::weight_text(total_grams()));
    m_cost->setText(signed_money_text(cost));
    m_margin->setText(signed_money_text(m_price->value() - cost));
}

std::optional<QString> DishEditorDialog::refusal() const {
    QSet<std::int64_t> seen;
    bool any = false;
    for (const DishIngredientRow* row : m_rows) {
        const IngredientDraft draft = row->draft();
        if (!draft.product_id) {
            continue;
        }
        any = true;
        if (seen.contains(*draft.product_id)) {
            return QStringLiteral("Один ингредиент нельзя добавить дважды.");
        }
        seen.insert(*draft.product_id);
        if (draft.grams <= 0) {
            return QStringLiteral("Граммы должны быть больше 0.");
        }
    }
    if (!any) {
        return QStringLiteral("Добавьте хотя бы один ингредиент.");
    }
    return std::nullopt;
}

Json DishEditorDialog::payload() const {
    Json ingredients = Json::array();
    for (const DishIngredientRow* row : m_rows) {
        const IngredientDraft draft = row->draft();
        if (draft.product_id) {
            // Retired products go back too: the server keeps them on a dish that holds them.
            ingredients.push_back({{"product_id", *draft.product_id}, {"grams", draft.grams}});
        }
    }
    const QString note = m_note->text().trimmed();
    return {{"name", m_name->text().trimmed().toStdString()},
            {"sale_price", m_price->value()},
            {"note", note.isEmpty() ? Json(nullptr) : Json(note.toStdString())},
            {"ingredients", std::move(ingredients)}};
}

void DishEditorDialog::save() {
    if (m_name->text().trimmed().isEmpty()) {
        AppMessageBox::warning(this, kTitle, QStringLiteral("Укажите название блюда."));
        m_name->setFocus();
        return;
    }
    if (const std::optional<QString> refused = refusal()) {
        AppMessageBox::warning(this, kTitle, *refused);
        return;
    }
    call_runner().run<backend::MenuDishOut>(
        this, QStringLiteral("save"),
        {.work =
             [id = m_dish_id, body = payload()](ApiClient& client) {
                 KioskApi api(client);
                 return id ? api.update_menu_dish(*id, body) : api.create_menu_dish(body);
             },
         .done =
             [this](backend::MenuDishOut dish) {
                 m_saved = std::move(dish);
                 accept();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось сохранить:\n%1").arg(error));
             },
         .busy = {m_save}});
}

}  // namespace vendello::app
