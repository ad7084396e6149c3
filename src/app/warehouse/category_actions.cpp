#include "app/warehouse/category_actions.h"

#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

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
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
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
        button->setFixedSize(kButton, kButton);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this,
                [this, signal = action.signal] { emit(this->*signal)(m_id); });
        m_buttons.push_back(button);
    }
}

int WhCategoryActions::per_row(int width) const {
    const int count = static_cast<int>(m_buttons.size());
    return std::clamp((width + kGap) / (kButton + kGap), 1, count);
}

QSize WhCategoryActions::sizeHint() const {
    const int count = static_cast<int>(m_buttons.size());
    return {count * kButton + (count - 1) * kGap, kButton};
}

QSize WhCategoryActions::minimumSizeHint() const {
    return {kButton, kButton};
}

int WhCategoryActions::heightForWidth(int width) const {
    const int count = static_cast<int>(m_buttons.size());
    const int rows = (count + per_row(width) - 1) / per_row(width);
    return rows * kButton + (rows - 1) * kGap;
}

void WhCategoryActions::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int count = static_cast<int>(m_buttons.size());
    const int columns = per_row(width());
    // Rows fill from the top; the last, shorter one keeps to the right like the others.
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int in_row = std::min(columns, count - row * columns);
        const int column = i % columns;
        const int row_width = in_row * kButton + (in_row - 1) * kGap;
        m_buttons[i]->move(width() - row_width + column * (kButton + kGap), row * (kButton + kGap));
    }
}

}  // namespace vendello::app
