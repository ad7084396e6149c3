#include "app/warehouse/move_category_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/category_tree_combo.h"

namespace vendello::app {

MoveCategoryDialog::MoveCategoryDialog(int count,
                                       const std::vector<backend::CategoryOut>& categories,
                                       const QString& title,
                                       std::optional<std::int64_t> exclude_category_id,
                                       QWidget* parent)
    : QDialog(parent) {
    style_app_dialog(this);
    setObjectName(QStringLiteral("moveCategoryDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setFont(font_head(16, QFont::Bold));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* hint = new QLabel(QStringLiteral("Будет перенесено товаров: %1").arg(count), this);
    hint->setObjectName(QStringLiteral("moveCategoryHint"));
    set_style_class(hint, "dialogMuted");
    hint->setWordWrap(true);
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

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("moveCategoryCancelBtn"));
    set_style_class(cancel, "secondaryBtn");
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setAutoDefault(false);
    name_by_text(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    auto* move = new QPushButton(QStringLiteral("Перенести"), this);
    move->setObjectName(QStringLiteral("moveCategoryOkBtn"));
    set_style_class(move, "primaryBtn");
    move->setCursor(Qt::PointingHandCursor);
    move->setDefault(true);
    name_by_text(move);
    connect(move, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(move);
    layout->addLayout(row);
}

std::optional<std::int64_t> MoveCategoryDialog::category_id() const {
    return m_picker->category_id();
}

}  // namespace vendello::app
