#include "app/warehouse/category_name_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

CategoryNameDialog::CategoryNameDialog(const QString& title, const QString& name, QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, title, QStringLiteral("categoryNameDialog"));

    auto* label = new QLabel(QStringLiteral("Название *"), this);
    label->setObjectName(QStringLiteral("categoryNameLabel"));
    set_style_class(label, "dialogFormLabel");
    layout->addWidget(label);

    m_field = new QLineEdit(name, this);
    limit_to_name(m_field);
    m_field->setObjectName(QStringLiteral("categoryNameField"));
    m_field->setPlaceholderText(QStringLiteral("Название категории"));
    name_by_label(m_field, label);
    layout->addWidget(m_field);

    auto* save = add_dialog_buttons(this, layout, QStringLiteral("Сохранить"),
                                    QStringLiteral("categoryNameCancelBtn"),
                                    QStringLiteral("categoryNameSaveBtn"));
    connect(save, &QPushButton::clicked, this, &CategoryNameDialog::save);

    m_field->setFocus();
    m_field->selectAll();
}

QString CategoryNameDialog::name() const {
    return m_field->text().trimmed();
}

void CategoryNameDialog::save() {
    // name() trims, so a field of spaces is refused like an empty one. Focus returns to the field
    // after the warning for another try.
    if (name().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Категория"),
                               QStringLiteral("Укажите название."));
        m_field->setFocus();
        return;
    }
    accept();
}

}  // namespace vendello::app
