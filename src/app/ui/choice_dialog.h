#pragma once

// A short question with one choice from a fixed list (not editable), answered by position so
// that two entries with the same text stay distinct.

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;

namespace vendello::app {

class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    ChoiceDialog(const QString& title, const QString& label, const QStringList& entries,
                 QWidget* parent = nullptr);

    // The chosen entry's position; the first one is chosen at the start.
    int chosen() const;
    void choose(int index);
    QComboBox* list() const { return m_list; }

private:
    QComboBox* m_list;
};

// The position of the chosen entry, or none when the dialog was cancelled.
std::optional<int> ask_choice(QWidget* parent, const QString& title, const QString& label,
                              const QStringList& entries);

}  // namespace vendello::app
