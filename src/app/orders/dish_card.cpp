#include "app/orders/dish_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/orders/dish_texts.h"
#include "app/ui/click_helpers.h"
#include "app/ui/elided_label.h"
#include "app/ui/fonts.h"
#include "app/ui/money_text.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QLabel* muted(const QString& text, QWidget* parent) {
    auto* label = new ElidedLabel(text, 1, parent);
    label->setObjectName(QStringLiteral("pageMuted"));
    set_style_class(label, "pageMuted");
    return label;
}

QPushButton* action(const QString& text, const char* style, const QString& tooltip,
                    QWidget* parent) {
    QPushButton* button = styled_button(text, style, parent);
    button->setFixedSize(28, 28);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

}  // namespace

DishCard::DishCard(const backend::MenuDishOut& dish, QWidget* parent)
    : QFrame(parent), m_id(dish.id) {
    setObjectName(QStringLiteral("menuDishCard"));
    set_style_class(this, "menuDishCard");
    setFixedSize(240, 330);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    // A long name takes two lines and ends in "…"; the whole name is its tooltip.
    auto* name = new ElidedLabel(QString::fromStdString(dish.name), 2, this);
    name->setFont(font_head(15));
    name->setFixedHeight(56);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(name);
    auto* price = new QLabel(signed_money_text(dish.sale_price), this);
    price->setObjectName(QStringLiteral("menuDishPrice"));
    price->setFont(font_head(20));
    layout->addWidget(price);
    layout->addWidget(muted(QStringLiteral("%1 ингр. · %2")
                                .arg(dish.ingredients.size())
                                .arg(weight_text(dish.total_grams)),
                            this));
    layout->addWidget(muted(QStringLiteral("Себест. %1").arg(signed_money_text(dish.cost)), this));
    layout->addWidget(muted(QStringLiteral("Маржа %1").arg(signed_money_text(dish.margin)), this));
    auto* preview = new ElidedLabel(ingredient_preview(dish.ingredients), 2, this);
    preview->setObjectName(QStringLiteral("menuDishPreview"));
    set_style_class(preview, "pageMuted");
    preview->setFixedHeight(52);
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(preview);
    layout->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    actions->addStretch(1);
    m_edit = action(QStringLiteral("✎"), "whActBtn", QStringLiteral("Редактировать"), this);
    m_delete = action(QStringLiteral("×"), "whActDanger", QStringLiteral("Удалить"), this);
    actions->addWidget(m_edit);
    actions->addWidget(m_delete);
    layout->addLayout(actions);

    connect(m_edit, &QPushButton::clicked, this, [this] { emit edit_requested(m_id); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit delete_requested(m_id); });
    enable_card_click(this, [this] { emit details_requested(m_id); });
}

}  // namespace vendello::app
