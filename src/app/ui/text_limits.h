#pragma once

// The window's text fields stop at the lengths the server accepts (backend/wire/field_limits.h).

class QLineEdit;
class QPlainTextEdit;

namespace vendello::app {

// A name: a product, category, client, supplier or kit.
void limit_to_name(QLineEdit* field);
// A short code: an SKU, a barcode, a phone, a unit.
void limit_to_code(QLineEdit* field);
// A free text: a note or a comment.
void limit_to_text(QLineEdit* field);
// The same for a multi-line note, which has no length of its own: text typed or pasted past
// the limit is cut off.
void limit_to_text(QPlainTextEdit* field);

}  // namespace vendello::app
