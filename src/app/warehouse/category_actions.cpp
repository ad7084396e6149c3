/*
 * Builds a row of small buttons from a table that pairs each glyph and tooltip with the signal to
 * emit. Every click ends in one shared lambda that sends the category id given at construction, so
 * a new action needs a signal and a table line. The widget keeps the id but not the name, which is
 * used only for the accessible names.
 */
#include "app/warehouse/category_actions.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

struct ActionButton {
    const char* text;
    const char* style_class;
    const char* tooltip;
    // A pointer to the signal itself, so one loop can connect all the buttons.
    void (WhCategoryActions::*signal)(std::int64_t);
};

}  // namespace

WhCategoryActions::WhCategoryActions(std::int64_t category_id, const QString& category_name,
                                     QWidget* parent)
    : QWidget(parent), m_id(category_id) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const ActionButton buttons[] = {
        {"⇄", "whActBtn", "Перенести товары", &WhCategoryActions::move_products_clicked},
        {"↕", "whActBtn", "Изменить порядок", &WhCategoryActions::move_up_clicked},
        {"+", "whActBtn", "Добавить подкатегорию", &WhCategoryActions::add_subcategory_clicked},
        {"✎", "whActBtn", "Редактировать", &WhCategoryActions::rename_clicked},
        {"×", "whActDanger", "Удалить", &WhCategoryActions::delete_clicked},
    };
    for (const ActionButton& action : buttons) {
        auto* button = new QToolButton(this);
        set_style_class(button, action.style_class);
        button->setText(QString::fromUtf8(action.text));
        button->setToolTip(QString::fromUtf8(action.tooltip));
        // The text is a glyph; the name says the action and the category it acts on.
        button->setAccessibleName(
            QStringLiteral("%1 «%2»").arg(QString::fromUtf8(action.tooltip), category_name));
        button->setFixedSize(26, 26);
        button->setCursor(Qt::PointingHandCursor);
        // The signal pointer is captured by value because the table is a local array, gone once
        // the constructor returns.
        connect(button, &QToolButton::clicked, this,
                [this, signal = action.signal] { emit(this->*signal)(m_id); });
        layout->addWidget(button);
    }
}

}  // namespace vendello::app
