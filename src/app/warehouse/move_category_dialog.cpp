#include "app/warehouse/move_category_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/catalog/category_tree_combo.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

MoveCategoryDialog::MoveCategoryDialog(int count,
                                       const std::vector<backend::CategoryOut>& categories,
                                       const QString& title,
                                       std::optional<std::int64_t> exclude_category_id,
                                       QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout =
        build_dialog_frame(this, title, QStringLiteral("moveCategoryDialog"), 420);

    QLabel* hint =
        make_muted_label(QStringLiteral("Будет перенесено товаров: %1").arg(count), this);
    hint->setObjectName(QStringLiteral("moveCategoryHint"));
    layout->addWidget(hint);

    auto* label = new QLabel(QStringLiteral("Новая категория *"), this);
    label->setObjectName(QStringLiteral("moveCategoryLabel"));
    set_style_class(label, "dialogFormLabel");
    layout->addWidget(label);

    std::vector<backend::CategoryOut> targets;
    targets.reserve(categories.size());
    for (const backend::CategoryOut& category : categories) {
        if (category.id != exclude_category_id) {
            targets.push_back(category);
        }
    }
    m_picker = new CategoryTreeCombo({}, this);
    m_picker->set_categories(targets);
    label->setBuddy(m_picker->trigger());
    layout->addWidget(m_picker);

    auto* move = add_dialog_buttons(this, layout, QStringLiteral("Перенести"),
                                    QStringLiteral("moveCategoryCancelBtn"),
                                    QStringLiteral("moveCategoryOkBtn"));
    connect(move, &QPushButton::clicked, this, &QDialog::accept);
}

std::optional<std::int64_t> MoveCategoryDialog::category_id() const {
    return m_picker->category_id();
}

}  // namespace vendello::app
