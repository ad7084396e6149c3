#include "app/settings/network_origins_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

NetworkOriginsEditor::NetworkOriginsEditor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("corsEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Сайты с доступом к API"), this);
    title->setObjectName(QStringLiteral("corsTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    layout->addWidget(title);
    auto* warning = new QLabel(
        QStringLiteral("Каждый сайт из списка сможет из браузера читать и менять все данные "
                       "магазина. Добавляйте только свои сайты; обычно список пуст."),
        this);
    warning->setObjectName(QStringLiteral("corsWarning"));
    set_style_class(warning, "errorText");
    warning->setWordWrap(true);
    layout->addWidget(warning);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("corsList"));
    m_list->setAccessibleName(title->text());
    m_list->setMaximumHeight(96);
    layout->addWidget(m_list);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("corsInput"));
    m_input->setAccessibleName(QStringLiteral("Адрес сайта"));
    m_input->setPlaceholderText(QStringLiteral("https://example.ru"));
    row->addWidget(m_input, 1);
    QPushButton* add =
        styled_button(QStringLiteral("Добавить"), "outlineBtn", this, QStringLiteral("corsAddBtn"));
    row->addWidget(add);
    QPushButton* remove = styled_button(QStringLiteral("Удалить"), "outlineBtn", this,
                                        QStringLiteral("corsRemoveBtn"));
    row->addWidget(remove);
    layout->addLayout(row);

    connect(add, &QPushButton::clicked, this, &NetworkOriginsEditor::add_typed);
    connect(m_input, &QLineEdit::returnPressed, this, &NetworkOriginsEditor::add_typed);
    connect(remove, &QPushButton::clicked, this, &NetworkOriginsEditor::remove_selected);
}

QStringList NetworkOriginsEditor::origins() const {
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i) {
        out << m_list->item(i)->text();
    }
    return out;
}

void NetworkOriginsEditor::set_origins(const QStringList& origins) {
    m_list->clear();
    m_list->addItems(origins);
}

void NetworkOriginsEditor::add_typed() {
    const QString text = m_input->text().trimmed();
    if (text.isEmpty() || origins().contains(text)) {
        return;
    }
    m_list->addItem(text);
    m_input->clear();
}

void NetworkOriginsEditor::remove_selected() {
    delete m_list->takeItem(m_list->currentRow());
}

}  // namespace vendello::app
