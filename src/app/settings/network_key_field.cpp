#include "app/settings/network_key_field.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/styled_button.h"

namespace vendello::app {

NetworkKeyField::NetworkKeyField(const QString& name, const QString& object_name, QWidget* parent)
    : QWidget(parent) {
    setObjectName(object_name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_line = new QLineEdit(this);
    m_line->setObjectName(object_name + QStringLiteral("Line"));
    m_line->setAccessibleName(name);
    m_line->setEchoMode(QLineEdit::Password);
    // A masked key is still typed in full: no completion or drag that would show it elsewhere.
    m_line->setDragEnabled(false);
    row->addWidget(m_line, 1);
    m_show = styled_button(QStringLiteral("Показать"), "outlineBtn", this,
                           object_name + QStringLiteral("Show"));
    m_show->setCheckable(true);
    row->addWidget(m_show);
    m_copy = styled_button(QStringLiteral("Копировать"), "outlineBtn", this,
                           object_name + QStringLiteral("Copy"));
    row->addWidget(m_copy);
    connect(m_show, &QPushButton::toggled, this, &NetworkKeyField::set_shown);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(key());
        emit key_copied();
    });
}

QString NetworkKeyField::key() const {
    return m_line->text().trimmed();
}

void NetworkKeyField::set_key(const QString& key) {
    m_line->setText(key);
}

void NetworkKeyField::set_read_only(bool read_only) {
    m_line->setReadOnly(read_only);
}

void NetworkKeyField::set_placeholder(const QString& text) {
    m_line->setPlaceholderText(text);
}

bool NetworkKeyField::shown() const {
    return m_line->echoMode() == QLineEdit::Normal;
}

void NetworkKeyField::set_shown(bool shown) {
    m_line->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    m_show->setText(shown ? QStringLiteral("Скрыть") : QStringLiteral("Показать"));
    m_show->setAccessibleName(m_show->text());
}

}  // namespace vendello::app
