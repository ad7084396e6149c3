/*
 * Asks the user to pick one entry from a fixed list. ask_choice builds the dialog, runs it modally
 * and turns the outcome into an index into the entries, or nothing when it was dismissed.
 */
#include "app/ui/choice_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

ChoiceDialog::ChoiceDialog(const QString& title, const QString& label, const QStringList& entries,
                           QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, title, QStringLiteral("choiceDialog"));
    auto* caption = new QLabel(label, this);
    set_style_class(caption, "dialogMuted");
    layout->addWidget(caption);

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("choiceList"));
    m_list->setEditable(false);
    m_list->setMinimumHeight(36);
    m_list->addItems(entries);
    // The first entry is preselected, so confirming at once returns 0; an empty list has no
    // selection and stays at -1.
    m_list->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    // Uses the caption as the list's accessible name and makes the list its buddy.
    name_by_label(m_list, caption);
    layout->addWidget(m_list);

    auto* ok = add_dialog_buttons(this, layout, QStringLiteral("ОК"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_list->setFocus();
}

int ChoiceDialog::chosen() const {
    return m_list->currentIndex();
}

void ChoiceDialog::choose(int index) {
    m_list->setCurrentIndex(index);
}

std::optional<int> ask_choice(QWidget* parent, const QString& title, const QString& label,
                              const QStringList& entries) {
    ChoiceDialog dialog(title, label, entries, parent);
    // Accepting is not enough: with an empty list chosen() is -1, which must not reach the caller
    // as an index.
    if (run_dialog(dialog) != QDialog::Accepted || dialog.chosen() < 0) {
        return std::nullopt;
    }
    return dialog.chosen();
}

}  // namespace vendello::app
