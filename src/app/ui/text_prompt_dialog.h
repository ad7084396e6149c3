#pragma once

#include <QDialog>

#include "app/ui/prompts.h"

class QLineEdit;

namespace vendello::app {

// A one-line question in the program's own dialog look (the stock input dialog has its own
// style and icons on its buttons): heading, label, field, "Отмена" and "ОК".
class TextPromptDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextPromptDialog(const TextRequest& request, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;

private:
    QLineEdit* m_field;
};

}  // namespace vendello::app
