#include "app/terminal/receipt_line_row.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/icons.h"
#include "app/ui/money_text.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// Compares what the row shows or edits by; a product differing only in other fields counts as the
// same line and does not disturb an edit.
bool same_line(const CartItem& a, const CartItem& b) {
    return a.product.id == b.product.id && a.product.name == b.product.name &&
           a.product.price == b.product.price && a.product.unit == b.product.unit &&
           a.qty == b.qty && a.unavailable == b.unavailable;
}

}  // namespace

QString receipt_line_styles() {
    // The selection takes the accent through the palette, which follows the theme by itself.
    return QStringLiteral(
               "QLabel[styleClass=\"receiptItemName\"] { font-size: 12px; font-weight: 600; }"
               "QLabel[styleClass=\"receiptItemName\"][unavailable=\"true\"] { color: %1; "
               "text-decoration: line-through; }"
               "QLabel[styleClass=\"receiptItemQty\"], QLabel[styleClass=\"receiptItemPrice\"] { "
               "font-size: 11px; color: %1; }"
               "QLabel[styleClass=\"receiptItemTotal\"] { font-weight: 600; }"
               "QFrame[styleClass=\"receiptItemRow\"][selected=\"true\"] { "
               "background: palette(highlight); border: 1px solid palette(link); }")
        .arg(muted());
}

ReceiptLineRow::ReceiptLineRow(QWidget* parent) : QFrame(parent) {
    set_style_class(this, "receiptItemRow");
    setProperty("selected", QStringLiteral("false"));
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 8, 8);
    layout->setSpacing(8);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    m_name = new QLabel(this);
    set_style_class(m_name, "receiptItemName");
    m_name->setWordWrap(true);
    m_qty_line = new QHBoxLayout;
    m_qty_line->setSpacing(4);
    m_qty = new QLabel(this);
    set_style_class(m_qty, "receiptItemQty");
    m_price = new QLabel(this);
    set_style_class(m_price, "receiptItemPrice");
    text->addWidget(m_name);
    text->addLayout(m_qty_line);
    layout->addLayout(text, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    m_remove = new QToolButton(this);
    set_style_class(m_remove, "cartRemoveBtn");
    m_remove->setFixedSize(28, 28);
    m_remove->setIcon(QIcon(icon_trash()));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setToolTip(QStringLiteral("Удалить из чека"));
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &QToolButton::clicked, this,
            [this] { emit remove_clicked(m_item.product.id); });
    m_total = new QLabel(this);
    set_style_class(m_total, "receiptItemTotal");
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    side->addWidget(m_remove, 0, Qt::AlignRight);
    side->addWidget(m_total, 0, Qt::AlignRight);
    side->addStretch(1);
    layout->addLayout(side);

    // Made after the remove button, which stays the row's first button.
    m_minus = make_step_button(QStringLiteral("−"), -1);
    m_plus = make_step_button(QStringLiteral("+"), 1);
    m_qty_line->addWidget(m_minus);
    m_qty_line->addWidget(m_qty);
    m_qty_line->addWidget(m_plus);
    m_qty_line->addWidget(m_price, 1);
}

QToolButton* ReceiptLineRow::make_step_button(const QString& text, int step) {
    auto* button = new QToolButton(this);
    set_style_class(button, "viewModeBtn");
    button->setText(text);
    button->setFixedSize(22, 22);
    button->setCursor(Qt::PointingHandCursor);
    // The focus stays where the cashier scans.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, step] { this->step(step); });
    return button;
}

void ReceiptLineRow::step(int step) {
    // A quantity being typed is taken first, so "+" counts from what the cashier sees.
    finish_edit(true);
    if (const std::optional<double> qty = stepped_quantity(m_item, step)) {
        m_item.qty = *qty;
        show_quantity();
        emit quantity_changed(m_item.product.id, *qty);
    }
}

void ReceiptLineRow::show_item(const CartItem& item) {
    if (m_shown && same_line(item, m_item)) {
        return;
    }
    finish_edit(false);
    const bool was_unavailable = m_shown && m_item.unavailable;
    m_item = item;
    m_shown = true;
    m_name->setText(item.product.name);
    if (item.unavailable != was_unavailable) {
        set_state_property(m_name, "unavailable", item.unavailable);
    }
    const QString tip = item.unavailable ? QStringLiteral("Товар выведен из продажи") : QString();
    setToolTip(tip);
    m_name->setToolTip(tip);
    const Qt::CursorShape cursor = editable() ? Qt::PointingHandCursor : Qt::ArrowCursor;
    setCursor(cursor);
    m_qty->setCursor(cursor);
    m_price->setCursor(cursor);
    setAccessibleName(item.product.name);
    m_remove->setAccessibleName(QStringLiteral("Удалить из чека: %1").arg(item.product.name));
    m_minus->setAccessibleName(QStringLiteral("Уменьшить количество: %1").arg(item.product.name));
    m_plus->setAccessibleName(QStringLiteral("Увеличить количество: %1").arg(item.product.name));
    // A job is sold once and a withdrawn product not at all: their lines have no steps.
    m_minus->setVisible(editable());
    m_plus->setVisible(editable());
    show_quantity();
}

void ReceiptLineRow::show_quantity() {
    m_price->setText(QStringLiteral("× %1").arg(money_text(m_item.product.price)));
    m_qty->setVisible(!m_editor);
    if (m_draft) {
        m_qty->setText(m_draft->text().isEmpty() ? QStringLiteral("…") : m_draft->text());
    } else {
        m_qty->setText(quantity_text(m_item.qty));
    }
    m_minus->setEnabled(stepped_quantity(m_item, -1).has_value());
    m_total->setText(money_text(m_item.line_total()));
    m_hint_width = -1;
    updateGeometry();
}

bool ReceiptLineRow::hasHeightForWidth() const {
    return false;
}

QSize ReceiptLineRow::sizeHint() const {
    // A row spans the list, so its height is the one for the list's width, worked out once per
    // width and text. Asking the list for a height per width instead made it lay out every
    // wrapped name again whenever a line was added.
    const int width = parentWidget() ? parentWidget()->width() : QFrame::width();
    if (width != m_hint_width) {
        m_hint_width = width;
        m_hint_height = layout()->totalHeightForWidth(width);
    }
    // The zero width keeps a row from asking the list to be wider than its viewport.
    return {0, m_hint_height};
}

QSize ReceiptLineRow::minimumSizeHint() const {
    return sizeHint();
}

void ReceiptLineRow::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A row given the width its hint was computed for keeps the cached height, which avoids
    // another layout pass.
    if (event->size().width() != m_hint_width) {
        m_hint_width = -1;
        updateGeometry();
    }
}

void ReceiptLineRow::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        m_hint_width = -1;
        updateGeometry();
    }
}

void ReceiptLineRow::select() {
    if (!editable() || editing()) {
        return;
    }
    m_draft.emplace(m_item.qty, m_item.product.unit);
    set_state_property(this, "selected", true);
    setFocus(Qt::MouseFocusReason);
    show_quantity();
}

void ReceiptLineRow::open_editor() {
    if (!editable() || editing()) {
        return;
    }
    m_draft.emplace(m_item.qty, m_item.product.unit);
    m_editor = new QLineEdit(m_draft->text(), this);
    m_editor->setObjectName(QStringLiteral("receiptQtyEdit"));
    m_editor->setAccessibleName(QStringLiteral("Количество: %1").arg(m_item.product.name));
    m_editor->setAlignment(Qt::AlignRight);
    m_editor->setFixedWidth(72);
    m_qty_line->insertWidget(m_qty_line->indexOf(m_qty), m_editor);
    connect(m_editor, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft->set_text(text); });
    // Enter and leaving the field both end the edit.
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { finish_edit(true); });
    m_editor->selectAll();
    m_editor->setFocus(Qt::MouseFocusReason);
    show_quantity();
}

void ReceiptLineRow::press_key(const QString& key) {
    if (!m_draft) {
        return;
    }
    m_draft->press(key);
    if (m_editor) {
        m_editor->setText(m_draft->text());
    }
    show_quantity();
}

// Does nothing without a draft, so repeated calls are harmless. Committing text that gives no new
// quantity has the same effect as cancelling.
void ReceiptLineRow::finish_edit(bool commit) {
    if (!m_draft) {
        return;
    }
    if (m_editor) {
        m_draft->set_text(m_editor->text());
    }
    const std::optional<double> qty = commit ? m_draft->result() : std::nullopt;
    // The result is taken before this reset, and the reset comes before the field is hidden, so a
    // nested call finds no draft and returns.
    m_draft.reset();
    if (m_editor) {
        QLineEdit* editor = m_editor;
        m_editor = nullptr;
        // Hiding moves the focus away, which must not finish the edit a second time.
        editor->disconnect(this);
        // The field lives until the event loop deletes it; without its name, a search for
        // `receiptQtyEdit` cannot find the old one.
        editor->setObjectName(QString());
        editor->hide();
        editor->deleteLater();
    }
    if (property("selected").toString() == QLatin1String("true")) {
        set_state_property(this, "selected", false);
    }
    // The new quantity is stored before it is reported, so when the receipt comes back with it,
    // show_item sees the same line and has nothing to redo.
    if (qty) {
        m_item.qty = *qty;
    }
    show_quantity();
    // The panel drops its hold on this row here, before quantity_changed can lead to a redraw of
    // the receipt.
    emit edit_ended();
    if (qty) {
        emit quantity_changed(m_item.product.id, *qty);
    }
}

void ReceiptLineRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !editable()) {
        QFrame::mousePressEvent(event);
        return;
    }
    event->accept();
    const QWidget* at = childAt(event->position().toPoint());
    if (at == m_qty || at == m_price) {
        emit quantity_clicked();
    } else {
        emit clicked();
    }
}

void ReceiptLineRow::keyPressEvent(QKeyEvent* event) {
    if (!m_draft) {
        QFrame::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    // Escape is tested before the field check because QLineEdit leaves it unhandled and it arrives
    // here, cancelling both kinds of edit.
    if (key == Qt::Key_Escape) {
        finish_edit(false);
        return;
    }
    // Other keys the field did not use must not be typed a second time through press_key.
    if (m_editor) {
        QFrame::keyPressEvent(event);
        return;
    }
    // The length test below is needed because contains() is true for an empty string, which is the
    // text of keys such as the arrows.
    const QString text = event->text();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        finish_edit(true);
    } else if (key == Qt::Key_Backspace) {
        press_key(QStringLiteral("⌫"));
    } else if (key == Qt::Key_Delete) {
        press_key(QStringLiteral("C"));
    } else if (text.size() == 1 && QStringLiteral("0123456789,.").contains(text)) {
        press_key(text);
    } else {
        QFrame::keyPressEvent(event);
    }
}

}  // namespace vendello::app
