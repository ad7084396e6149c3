#pragma once

// Asks for a category's name when one is created or renamed.

#include <QDialog>

class QLineEdit;

namespace vendello::app {

class CategoryNameDialog : public QDialog {
    Q_OBJECT
public:
    // `title` is the window title and the heading; `name` fills the field.
    explicit CategoryNameDialog(const QString& title, const QString& name = {},
                                QWidget* parent = nullptr);

    // Trimmed.
    QString name() const;
    QLineEdit* field() const { return m_field; }

private:
    // An empty name is refused with a warning and the dialog stays open.
    void save();

    QLineEdit* m_field;
};

}  // namespace vendello::app
