#include "app/orders/dish_ingredient_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "app/orders/dish_texts.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kTextInset = 24;

}  // namespace

ElidedButton::ElidedButton(QWidget* parent) : QPushButton(parent) {}

void ElidedButton::set_full_text(const QString& text) {
    m_full = text;
    setToolTip(text);
    setAccessibleName(text);
    fit();
}

QSize ElidedButton::sizeHint() const {
    return {220, QPushButton::sizeHint().height()};
}

QSize ElidedButton::minimumSizeHint() const {
    return {220, QPushButton::minimumSizeHint().height()};
}

void ElidedButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    fit();
}

void ElidedButton::fit() {
    setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width() - kTextInset)));
}

DishIngredientRow::DishIngredientRow(const IngredientDraft& draft, QWidget* parent)
    : QFrame(parent), m_draft(draft) {
    setObjectName(QStringLiteral("menuIngredientRow"));
    set_style_class(this, "kitCompRow");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);

    m_product = new ElidedButton(this);
    m_product->setObjectName(QStringLiteral("menuIngredientProduct"));
    set_style_class(m_product, "secondaryBtn");
    m_product->setStyleSheet(QStringLiteral("text-align: left;"));
    m_product->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_product->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_product, 1);
    m_retired = new QLabel(this);
    m_retired->setObjectName(QStringLiteral("menuIngredientRetired"));
    set_style_class(m_retired, "errorText");
    m_retired->setToolTip(QStringLiteral("Товар убран со склада; ингредиент остаётся в блюде"));
    layout->addWidget(m_retired);

    m_grams = new NumberField(this);
    m_grams->setRange(0.1, 100000);
    m_grams->setDecimals(1);
    m_grams->setSuffix(QStringLiteral(" г"));
    m_grams->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_grams->setMinimumWidth(110);
    m_grams->setAccessibleName(QStringLiteral("Граммы"));
    m_grams->setValue(std::max(0.1, draft.grams));
    layout->addWidget(m_grams);

    m_cost = new QLabel(this);
    m_cost->setObjectName(QStringLiteral("menuIngredientCost"));
    m_cost->setMinimumWidth(72);
    m_cost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_cost);

    m_remove = styled_button(QStringLiteral("×"), "whActDanger", this);
    m_remove->setFixedSize(28, 28);
    m_remove->setToolTip(QStringLiteral("Удалить ингредиент"));
    m_remove->setAccessibleName(QStringLiteral("Удалить ингредиент"));
    layout->addWidget(m_remove);

    connect(m_product, &QPushButton::clicked, this, &DishIngredientRow::pick_requested);
    connect(m_remove, &QPushButton::clicked, this, &DishIngredientRow::remove_requested);
    connect(m_grams, &QDoubleSpinBox::valueChanged, this, [this] {
        show_cost();
        emit changed();
    });
    show_product();
}

IngredientDraft DishIngredientRow::draft() const {
    IngredientDraft out = m_draft;
    out.grams = m_grams->value();
    return out;
}

void DishIngredientRow::set_product(const IngredientDraft& product) {
    const double grams = m_grams->value();
    m_draft = product;
    m_draft.grams = grams;
    show_product();
    emit changed();
}

std::optional<double> DishIngredientRow::cost() const {
    if (!m_draft.product_id) {
        return std::nullopt;
    }
    return dish_ingredient_cost(m_draft.purchase_price, m_draft.unit, m_grams->value());
}

void DishIngredientRow::show_product() {
    m_product->set_full_text(m_draft.product_id ? ingredient_choice_text(m_draft.name, m_draft.sku)
                                                : QStringLiteral("Выберите ингредиент"));
    m_retired->setText(kRetiredIngredientMark);
    m_retired->setVisible(m_draft.product_id && m_draft.retired);
    show_cost();
}

void DishIngredientRow::show_cost() {
    const std::optional<double> value = cost();
    m_cost->setText(value ? signed_money_text(*value) : QStringLiteral("—"));
}

}  // namespace vendello::app
