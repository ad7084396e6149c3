#pragma once

// A line's quantity while the cashier types it (keypad, keyboard or the line's own field): the
// text so far and the quantity it gives, by the cart's own rule for the line's unit.

#include <QString>

#include <optional>

#include "app/terminal/receipt.h"

namespace vendello::app {

// Lines of withdrawn products keep their quantity; a task is sold once, so its line keeps 1.
bool line_editable(const CartItem& item);

// The quantity after the line's "−" or "+" (a step of one piece, or one unit of a weighed
// product); none when the line cannot be edited or the step would leave nothing, as a line
// never goes to zero by lowering: it is removed with its own button.
std::optional<double> stepped_quantity(const CartItem& item, int step);

class QuantityDraft {
public:
    QuantityDraft(double qty, QString unit);

    // Digits and the decimal mark ("," or "."), "C" and "⌫" as on the keypad. The draft starts
    // as the current quantity and the first digit or mark typed replaces it, as typing over a
    // selected field would; "⌫" first edits the current quantity instead.
    void press(const QString& key);
    void set_text(const QString& text);
    const QString& text() const { return m_text; }
    // The new quantity when the text is one the unit allows and differs from the original;
    // none when it is not (the line keeps its quantity).
    std::optional<double> result() const;

private:
    double m_original;
    QString m_unit;
    QString m_text;
    bool m_fresh = true;
};

}  // namespace vendello::app
