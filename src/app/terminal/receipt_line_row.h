#pragma once

// One line of the receipt panel: the product's name, "{qty} × {price}" with "−" and "+" beside
// the quantity, the line total and a remove button. The quantity can also be typed: with the row
// selected the keypad and the keyboard edit it, or a click on the quantity opens a small field in
// its place. The row reports what the
// cashier did; the receipt itself changes in the window, which then redraws the panel.

#include <QFrame>
#include <QString>

#include <optional>

#include "app/terminal/quantity_draft.h"
#include "app/terminal/receipt.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vendello::app {

// The rows' text and state styles for the current theme, for the widget that holds the rows:
// one style sheet over all rows instead of one per row keeps redraws cheap.
QString receipt_line_styles();

class ReceiptLineRow : public QFrame {
    Q_OBJECT
public:
    explicit ReceiptLineRow(QWidget* parent = nullptr);

    // Shows the line. The same line shown again costs nothing; a changed line ends an edit in
    // progress without a change.
    void show_item(const CartItem& item);
    const QString& product_id() const { return m_item.product.id; }
    bool editable() const { return line_editable(m_item); }

    // Keypad editing: the row is marked selected (property `selected`) and takes the keys.
    void select();
    // The small field in place of the quantity (object name `receiptQtyEdit`).
    void open_editor();
    QLineEdit* editor() const { return m_editor; }
    bool editing() const { return m_draft.has_value(); }
    // A keypad key for the quantity being edited.
    void press_key(const QString& key);
    // Ends the edit; with commit a valid new quantity is shown and reported, anything else
    // brings the old quantity back.
    void finish_edit(bool commit);

    // The list sees a plain height: the one for its own width (see sizeHint).
    bool hasHeightForWidth() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A press on the row outside its quantity and its remove button.
    void clicked();
    // A press on "{qty} × {price}".
    void quantity_clicked();
    void remove_clicked(const QString& product_id);
    void quantity_changed(const QString& product_id, double qty);
    void edit_ended();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* make_step_button(const QString& text, int step);
    void step(int step);
    void show_quantity();

    CartItem m_item;
    bool m_shown = false;
    mutable int m_hint_width = -1;
    mutable int m_hint_height = 0;
    std::optional<QuantityDraft> m_draft;
    QLabel* m_name;
    QHBoxLayout* m_qty_line;
    QToolButton* m_minus;
    QLabel* m_qty;
    QToolButton* m_plus;
    QLabel* m_price;
    QLineEdit* m_editor = nullptr;
    QToolButton* m_remove;
    QLabel* m_total;
};

}  // namespace vendello::app
