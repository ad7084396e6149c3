#include "app/ui/text_limits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "backend/wire/field_limits.h"

namespace vendello::app {

void limit_to_name(QLineEdit* field) {
    field->setMaxLength(backend::kNameMaxChars);
}

void limit_to_code(QLineEdit* field) {
    field->setMaxLength(backend::kCodeMaxChars);
}

void limit_to_text(QLineEdit* field) {
    field->setMaxLength(backend::kTextMaxChars);
}

void limit_to_text(QPlainTextEdit* field) {
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
        const QString text = field->toPlainText();
        if (text.size() <= backend::kTextMaxChars) {
            return;
        }
        field->setPlainText(text.left(backend::kTextMaxChars));
        field->moveCursor(QTextCursor::End);
    });
}

}  // namespace vendello::app
