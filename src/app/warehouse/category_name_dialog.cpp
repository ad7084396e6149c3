#include "app/warehouse/category_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

CategoryNameDialog::CategoryNameDialog(const QString& title, const QString& name, QWidget* parent)
    : QDialog(parent) {
    style_app_dialog(this);
    setObjectName(QStringLiteral("categoryNameDialog"));
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(380);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setFont(font_head(16, QFont::Bold));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* label = new QLabel(QStringLiteral("Название *"), this);
    label->setObjectName(QStringLiteral("categoryNameLabel"));
    set_style_class(label, "dialogFormLabel");
    layout->addWidget(label);

    m_field = new QLineEdit(name, this);
    m_field->setObjectName(QStringLiteral("categoryNameField"));
    m_field->setPlaceholderText(QStringLiteral("Название категории"));
    name_by_label(m_field, label);
    layout->addWidget(m_field);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("categoryNameCancelBtn"));
    set_style_class(cancel, "secondaryBtn");
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setAutoDefault(false);
    name_by_text(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QStringLiteral("categoryNameSaveBtn"));
    set_style_class(save, "primaryBtn");
    save->setCursor(Qt::PointingHandCursor);
    save->setDefault(true);
    name_by_text(save);
    connect(save, &QPushButton::clicked, this, &CategoryNameDialog::save);
    row->addWidget(save);
    layout->addLayout(row);

    m_field->setFocus();
    m_field->selectAll();
}

QString CategoryNameDialog::name() const {
    return m_field->text().trimmed();
}

void CategoryNameDialog::save() {
    if (name().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Категория"),
                               QStringLiteral("Укажите название."));
        m_field->setFocus();
        return;
    }
    accept();
}

}  // namespace vendello::app
