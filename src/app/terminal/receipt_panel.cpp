#include "app/terminal/receipt_panel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/terminal/accordion_header.h"
#include "app/terminal/account_choice.h"
#include "app/terminal/cash_input.h"
#include "app/terminal/receipt_line_row.h"
#include "app/ui/accessible_name.h"
#include "app/ui/elided_combo.h"
#include "app/ui/icons.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/number_field.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kWidth = 332;
// The keys' one height, set here and nowhere in the stylesheet: four rows of them must leave
// the smallest window a whole line of the receipt.
constexpr int kKeyHeight = 32;
constexpr double kMaxAmount = 100'000'000;
const QString kAccountsCall = QStringLiteral("accounts");
// Its own key: a load on showing must not take the place of the one a sale waits for.
const QString kSaleAccountsCall = QStringLiteral("sale accounts");

QLabel* styled_label(const QString& text, const char* name, const char* style_class,
                     QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    set_style_class(label, style_class);
    return label;
}

QPushButton* styled_button(const QString& text, const char* name, const char* style_class,
                           const QString& tooltip, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    set_style_class(button, style_class);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    name_by_text(button);
    return button;
}

// The accessible name is separate from the tooltip: the button has no text to read out, and the
// tooltip also carries the shortcut.
QToolButton* icon_button(const QPixmap& icon, const QString& name, const QString& tooltip,
                         const char* object_name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(object_name));
    button->setIcon(QIcon(icon));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tooltip);
    button->setAccessibleName(name);
    return button;
}

// A money field that refuses a keystroke leaving no readable amount, as the number fields do.
QLineEdit* amount_field(const QString& text, const char* name, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setValidator(new NumberValidator(field, 2, 0, kMaxAmount));
    return field;
}

// A label and its value at the right end of one line.
QHBoxLayout* value_row(QLabel* label, QWidget* value) {
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(value, 1);
    return row;
}

}  // namespace

ReceiptPanel::ReceiptPanel(QWidget* parent) : ReceiptView(parent) {
    setObjectName(QStringLiteral("receiptPanel"));
    set_style_class(this, "receiptPanel");
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedWidth(kWidth);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 14);
    // Close-set, so that the smallest window still leaves the lines a whole row.
    root->setSpacing(5);
    build_header(root);
    build_lines(root);
    build_cash(root);
    build_checkout(root);
    // Takes the height only while the lines are folded away.
    root->addStretch(0);

    paint_line_background();
    subscribe(this, [this](bool) { paint_line_background(); });
    update_from_receipt(Receipt{});
    load_accounts();
}

void ReceiptPanel::build_header(QVBoxLayout* root) {
    auto* header = new QHBoxLayout;
    auto* title = styled_label(QStringLiteral("Чек"), "receiptTitle", "pageTitle", this);
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    auto* pause = icon_button(icon_pause(), QStringLiteral("Приостановить"),
                              QStringLiteral("Приостановить (F8)"), "receiptPauseBtn", this);
    auto* clear = icon_button(icon_close(), QStringLiteral("Очистить"),
                              QStringLiteral("Очистить (F12)"), "receiptClearBtn", this);
    // Not a write: the buyer's screen opens and closes whatever the till is doing.
    auto* display = icon_button(icon_tv(), QStringLiteral("Экран покупателя"),
                                QStringLiteral("Экран покупателя: открыть или закрыть"),
                                "receiptDisplayBtn", this);
    m_write_buttons = {pause, clear};
    connect(display, &QToolButton::clicked, this, &ReceiptPanel::customer_display_clicked);
    connect(pause, &QToolButton::clicked, this, &ReceiptPanel::pause_clicked);
    connect(clear, &QToolButton::clicked, this, &ReceiptPanel::clear_clicked);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(display);
    header->addWidget(pause);
    header->addWidget(clear);
    root->addLayout(header);
}

void ReceiptPanel::build_lines(QVBoxLayout* root) {
    m_items_header =
        new AccordionHeader(QStringLiteral("Товары в чеке"), QStringLiteral("пусто"), true, this);
    m_items_header->setObjectName(QStringLiteral("receiptItemsHeader"));
    connect(m_items_header, &QPushButton::clicked, this, [this] {
        m_items_header->set_open(!m_items_header->is_open());
        m_scroll->setVisible(m_items_header->is_open());
    });
    root->addWidget(m_items_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("receiptItemsScroll"));
    set_style_class(m_scroll, "receiptItemsScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The lines take whatever height the panel has left: the cashier reads the whole receipt.
    m_scroll->setMinimumHeight(36);
    m_host = new QWidget;
    m_host->setObjectName(QStringLiteral("receiptItemsHost"));
    set_style_class(m_host, "receiptItemsHost");
    m_lines = new QVBoxLayout(m_host);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(6);
    m_lines->addStretch(1);
    m_scroll->setWidget(m_host);
    root->addWidget(m_scroll, 1);

    m_paused_header = new AccordionHeader(QStringLiteral("Приостановленные чеки"),
                                          QStringLiteral("0"), false, this);
    m_paused_header->setObjectName(QStringLiteral("receiptPausedHeader"));
    connect(m_paused_header, &QPushButton::clicked, this, &ReceiptPanel::paused_clicked);
    root->addWidget(m_paused_header);
}

void ReceiptPanel::build_cash(QVBoxLayout* root) {
    auto* heading =
        styled_label(QStringLiteral("Расчёт сдачи"), "receiptChangeTitle", "pageTitle", this);
    heading->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 700; margin-top: 4px;"));
    root->addWidget(heading);

    auto* received_label =
        styled_label(QStringLiteral("Получено"), "receiptReceivedLabel", "pageMuted", this);
    m_received = amount_field(QString(), "receiptReceivedField", this);
    name_by_label(m_received, received_label);
    connect(m_received, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit received_changed(parse_amount(text)); });
    root->addLayout(value_row(received_label, m_received));

    auto* change_label =
        styled_label(QStringLiteral("Сдача"), "receiptChangeLabel", "pageMuted", this);
    m_change = styled_label(QStringLiteral("0 ₽"), "receiptChangeValue", "successText", this);
    m_change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* exact = styled_button(QStringLiteral("Равно (без сдачи)"), "receiptExactBtn",
                                "secondaryBtn", QString(), this);
    connect(exact, &QPushButton::clicked, this, &ReceiptPanel::exact_clicked);
    // The change and the exact-payment button share a line, which the lines list gets.
    QHBoxLayout* change_row = value_row(change_label, m_change);
    change_row->setSpacing(10);
    change_row->addWidget(exact);
    root->addLayout(change_row);

    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const QStringList keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "⌫"};
    for (int i = 0; i < keys.size(); ++i) {
        m_keys.push_back(add_key(keys[i], i / 3, i % 3, grid));
    }
    root->addLayout(grid);
}

QPushButton* ReceiptPanel::add_key(const QString& key, int row, int column, QGridLayout* grid) {
    const bool clear = key == QLatin1String("C");
    const bool back = key == QStringLiteral("⌫");
    auto* button = new QPushButton(back ? QString() : key, this);
    // Digits and "C" end the object name themselves, as in `keypadKey7`; the backspace key is
    // `keypadKeyBack`.
    button->setObjectName(QStringLiteral("keypadKey") + (back ? QStringLiteral("Back") : key));
    set_style_class(button, clear ? "keypadClear" : "keypadBtn");
    if (back) {
        button->setIcon(QIcon(icon_backspace()));
        button->setAccessibleName(QStringLiteral("Стереть"));
    } else {
        button->setAccessibleName(clear ? QStringLiteral("Очистить сумму") : key);
    }
    button->setCursor(Qt::PointingHandCursor);
    // The keys never take the focus, so a line being edited keeps it while they are pressed.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(kKeyHeight);
    connect(button, &QPushButton::clicked, this, [this, key] { emit keypad_digit(key); });
    grid->addWidget(button, row, column);
    return button;
}

void ReceiptPanel::build_checkout(QVBoxLayout* root) {
    auto* goods_label =
        styled_label(QStringLiteral("Сумма товаров"), "receiptGoodsLabel", "pageMuted", this);
    m_goods_total = new QLabel(this);
    m_goods_total->setObjectName(QStringLiteral("receiptGoodsTotal"));
    m_goods_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    root->addLayout(value_row(goods_label, m_goods_total));

    auto* discount_row = new QHBoxLayout;
    auto* discount_label = styled_label(QStringLiteral("Скидка (₽)"),
                                        "receiptDiscountLabel", "pageMuted", this);
    m_discount = amount_field(QStringLiteral("0"), "receiptDiscountField", this);
    m_discount->setMaximumWidth(90);
    name_by_label(m_discount, discount_label);
    connect(m_discount, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit discount_changed(parse_amount(text)); });
    discount_row->addWidget(discount_label);
    discount_row->addStretch(1);
    discount_row->addWidget(m_discount);
    root->addLayout(discount_row);

    auto* pay_label =
        styled_label(QStringLiteral("К оплате:"), "receiptPayLabel", "payTotal", this);
    m_pay_total = styled_label(QString(), "receiptPayTotal", "payTotal", this);
    m_pay_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    root->addLayout(value_row(pay_label, m_pay_total));

    auto* sale_row = new QHBoxLayout;
    sale_row->setSpacing(8);
    m_sell = styled_button(QStringLiteral("Продать"), "receiptSellBtn", "primaryBtn",
                           QStringLiteral("Продать (F9)"), this);
    m_sell->setMinimumHeight(40);
    auto* credit = styled_button(QStringLiteral("В долг"), "receiptCreditBtn", "linkBtn",
                                 QStringLiteral("В долг (F10)"), this);
    m_write_buttons.push_back(credit);
    connect(m_sell, &QPushButton::clicked, this, &ReceiptPanel::sell_clicked);
    connect(credit, &QPushButton::clicked, this, &ReceiptPanel::credit_clicked);
    sale_row->addWidget(m_sell, 3);
    sale_row->addWidget(credit, 1);
    root->addLayout(sale_row);

    auto* print = styled_button(QStringLiteral("Печать чека"), "receiptPrintBtn", "outlineBtn",
                                QStringLiteral("Печать чека (F6)"), this);
    m_write_buttons.push_back(print);
    connect(print, &QPushButton::clicked, this, &ReceiptPanel::print_clicked);

    // Caption and choice on one line: the height goes to the receipt's lines. A long entry is
    // shown cut with "…" and reads whole in its tooltip.
    auto* account_block = new QHBoxLayout;
    account_block->setSpacing(8);
    auto* account_label =
        styled_label(QStringLiteral("Счёт зачисления"), "receiptAccountLabel", "pageMuted", this);
    m_account = new ElidedComboBox(this);
    m_account->setObjectName(QStringLiteral("receiptAccountCombo"));
    m_account->setMinimumHeight(36);
    m_account->setCursor(Qt::PointingHandCursor);
    name_by_label(m_account, account_label);
    account_block->addWidget(account_label);
    account_block->addWidget(m_account, 1);
    root->addLayout(account_block);

    auto* back = styled_button(QStringLiteral("Возврат"), "receiptReturnBtn", "secondaryBtn",
                               QStringLiteral("Возврат (F7)"), this);
    m_write_buttons.push_back(back);
    connect(back, &QPushButton::clicked, this, &ReceiptPanel::return_clicked);
    // Side by side, so that the smallest window still leaves room for the lines.
    auto* after_sale = new QHBoxLayout;
    after_sale->setSpacing(8);
    after_sale->addWidget(print, 1);
    after_sale->addWidget(back, 1);
    root->addLayout(after_sale);
}

void ReceiptPanel::paint_line_background() {
    // A scroll area's viewport keeps its own white fill in the dark theme unless its palette
    // says otherwise, so the palettes and the inline styles are both redone on every change.
    const QColor fill(panel());
    for (QWidget* widget : {static_cast<QWidget*>(m_scroll), m_scroll->viewport(), m_host}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, fill);
        palette.setColor(QPalette::Base, fill);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea#receiptItemsScroll { background: %1; border: none; }")
            .arg(panel()));
    // The row styles hold a colour of the current theme, so they are built again here. One sheet
    // on the host reaches the present rows and those added later.
    m_host->setStyleSheet(
        QStringLiteral("QWidget#receiptItemsHost { background: %1; }").arg(panel()) +
        receipt_line_styles());
}

void ReceiptPanel::refresh_accounts() {
    load_accounts();
}

void ReceiptPanel::load_accounts_for_sale(std::function<void()> sell) {
    if (m_busy || call_runner().busy(this, kSaleAccountsCall)) {
        return;
    }
    const int round = ++m_accounts_round;
    set_busy(true);
    call_runner().run<std::vector<backend::AccountOut>>(
        this, kSaleAccountsCall,
        {.work = [](ApiClient& api) { return MoneyApi(api).accounts(); },
         .done =
             [this, round, sell = std::move(sell)](std::vector<backend::AccountOut> accounts) {
                 set_busy(false);
                 if (round == m_accounts_round) {
                     show_accounts(std::move(accounts));
                 }
                 sell();
             },
         .failed =
             [this](const QString& error) {
                 set_busy(false);
                 AppMessageBox::warning(
                     this, QStringLiteral("Продажа"),
                     QStringLiteral("Не удалось загрузить счета:\n%1").arg(error));
             }});
}

// Starts the load and returns at once. If it begins as round 1 and refresh_accounts then makes the
// round 2, the late answer compares 1 with 2 and is dropped, whether it succeeded or failed.
void ReceiptPanel::load_accounts() {
    const int round = ++m_accounts_round;
    call_runner().run<std::vector<backend::AccountOut>>(
        this, kAccountsCall,
        {.work = [](ApiClient& api) { return MoneyApi(api).accounts(); },
         .done =
             [this, round](std::vector<backend::AccountOut> accounts) {
                 if (round == m_accounts_round) {
                     show_accounts(std::move(accounts));
                 }
             },
         .failed =
             [this, round](const QString&) {
                 if (round == m_accounts_round) {
                     // A failure shows the same disabled entry as an empty list, so an account
                     // from an earlier load does not stay selectable.
                     show_accounts({});
                 }
             }});
}

void ReceiptPanel::show_accounts(std::vector<backend::AccountOut> accounts) {
    // The selection is read before clear() removes it, so that preselected_account can take it
    // into account.
    const std::optional<std::int64_t> previous = selected_account_id();
    // Clearing and refilling the list moves the current index several times; none of these steps
    // is to be announced as a choice.
    const QSignalBlocker blocker(m_account);
    m_account->clear();
    m_accounts = std::move(accounts);
    if (m_accounts.empty()) {
        // This entry carries no data, which is how selected_account_id knows that no account is
        // selected.
        m_account->addItem(QStringLiteral("Нет счетов — создайте в Балансе"));
        m_account->setEnabled(false);
        return;
    }
    m_account->setEnabled(true);
    // Entries are added in the order of m_accounts, so the index that preselected_account works
    // out for that list also fits the combo box.
    for (const backend::AccountOut& account : m_accounts) {
        m_account->addItem(account_entry_text(account), QVariant::fromValue<qint64>(account.id));
    }
    m_account->setCurrentIndex(preselected_account(m_accounts, previous));
}

std::optional<std::int64_t> ReceiptPanel::selected_account_id() const {
    const QVariant id = m_account->currentData();
    if (!id.isValid()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

// With nothing selected the empty optional equals no account's id, so the result is an empty
// string, for which sale_channel gives its text without a name.
QString ReceiptPanel::selected_account_name() const {
    const std::optional<std::int64_t> id = selected_account_id();
    const auto found = std::find_if(m_accounts.begin(), m_accounts.end(),
                                    [&id](const backend::AccountOut& a) { return a.id == id; });
    return found == m_accounts.end() ? QString() : QString::fromStdString(found->name);
}

void ReceiptPanel::append_key(const QString& key) {
    if (m_editing) {
        m_editing->press_key(key);
        return;
    }
    // A written text skips the field's check: the key is held to it here, as a typed one is.
    QString text = apply_keypad_key(m_received->text(), key);
    int end = static_cast<int>(text.size());
    if (m_received->validator()->validate(text, end) != QValidator::Invalid) {
        m_received->setText(text);
    }
}

// Writes an amount the caller already knows, so the signal is blocked; otherwise it would come
// back as if the cashier had typed it.
void ReceiptPanel::set_received_text(double amount) {
    const QSignalBlocker blocker(m_received);
    m_received->setText(received_text(amount));
}

void ReceiptPanel::set_discount_text(double amount) {
    const QSignalBlocker blocker(m_discount);
    // A zero discount is written out as "0", matching the field's text at construction and after
    // reset_inputs.
    m_discount->setText(amount == 0 ? QStringLiteral("0") : received_text(amount));
}

// The state is remembered as well as applied, because update_from_receipt sets the sell button
// again and must not enable it during a running operation. When the operation ends, that button
// comes back only if there are lines.
void ReceiptPanel::set_busy(bool busy) {
    m_busy = busy;
    m_sell->setEnabled(m_has_lines && !busy);
    for (QWidget* button : m_write_buttons) {
        button->setEnabled(!busy);
    }
    setProperty("busy", busy);
    if (busy) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

// Resets only the two fields, without a signal; the receipt's own discount and received amount
// have to be cleared by the caller.
void ReceiptPanel::reset_inputs() {
    const QSignalBlocker discount_blocker(m_discount);
    const QSignalBlocker received_blocker(m_received);
    m_discount->setText(QStringLiteral("0"));
    m_received->clear();
}

void ReceiptPanel::update_from_receipt(const Receipt& receipt, int paused_count,
                                       std::optional<double> last_change) {
    // Rows of products still on the receipt are kept and only told their line, so a redraw after
    // a scan builds one row, not the whole list.
    QHash<QString, ReceiptLineRow*> kept;
    for (ReceiptLineRow* row : m_rows) {
        kept.insert(row->product_id(), row);
    }
    std::vector<ReceiptLineRow*> rows;
    rows.reserve(receipt.items.size());
    for (const CartItem& item : receipt.items) {
        ReceiptLineRow* row = kept.take(item.product.id);
        if (!row) {
            row = make_row();
        }
        row->show_item(item);
        rows.push_back(row);
    }
    for (ReceiptLineRow* gone : std::as_const(kept)) {
        // Its line has gone: whatever was typed for it goes too.
        gone->finish_edit(false);
        m_lines->removeWidget(gone);
        gone->hide();
        // Later: the row may be the one whose remove button led here.
        gone->deleteLater();
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        QLayoutItem* at = m_lines->itemAt(i);
        if (!at || at->widget() != rows[i]) {
            m_lines->removeWidget(rows[i]);
            m_lines->insertWidget(i, rows[i]);
            rows[i]->show();
        }
    }
    m_rows = std::move(rows);

    m_items_header->set_badge(receipt.empty() ? QStringLiteral("пусто")
                                              : QString::number(receipt.items.size()));
    m_paused_header->set_badge(QString::number(paused_count));
    m_goods_total->setText(money_text(receipt.goods_total()));
    m_pay_total->setText(money_text(receipt.to_pay()));
    m_change->setText(money_text(last_change.value_or(receipt.change())));
    m_change->setToolTip(last_change ? QStringLiteral("Сдача по последней продаже") : QString());
    m_has_lines = !receipt.empty();
    m_sell->setEnabled(m_has_lines && !m_busy);
}

// The row is a child of the host, whose style sheet covers it. Its edit_ended reaches the panel
// however the edit finishes: by Enter, Escape, a redraw or a press elsewhere. The row becomes
// visible once update_from_receipt puts it in the layout.
ReceiptLineRow* ReceiptPanel::make_row() {
    auto* row = new ReceiptLineRow(m_host);
    connect(row, &ReceiptLineRow::clicked, this, [this, row] { row_clicked(row); });
    connect(row, &ReceiptLineRow::quantity_clicked, this, [this, row] { quantity_clicked(row); });
    connect(row, &ReceiptLineRow::edit_ended, this, [this, row] { edit_ended(row); });
    connect(row, &ReceiptLineRow::remove_clicked, this, &ReceiptPanel::item_removed);
    connect(row, &ReceiptLineRow::quantity_changed, this, &ReceiptPanel::quantity_changed);
    return row;
}

void ReceiptPanel::row_clicked(ReceiptLineRow* row) {
    // A second click on the line being edited ends its edit; a click on another line moves the
    // edit there (the press has already ended the old one).
    if (row == m_editing) {
        end_edit();
        return;
    }
    end_edit();
    // select() does nothing for a line that cannot be edited, and start_edit then finds no edit to
    // follow.
    row->select();
    start_edit(row);
}

void ReceiptPanel::quantity_clicked(ReceiptLineRow* row) {
    // A click beside the open field keeps the typing going. If the row is in keypad mode instead,
    // the typed quantity is committed first: with 5 typed, the row stores 5 and the field opens
    // with "5".
    if (row == m_editing && row->editor()) {
        return;
    }
    end_edit();
    row->open_editor();
    start_edit(row);
}

void ReceiptPanel::start_edit(ReceiptLineRow* row) {
    if (!row->editing()) {
        return;
    }
    m_editing = row;
    // Presses anywhere in the program are watched while a line is edited: one outside the line
    // and the keypad ends the edit.
    QCoreApplication::instance()->installEventFilter(this);
}

// Clears the pointer only for the row it names, so another row's ending cannot drop the current
// edit. Removing the filter here spares the program a check of each event while nothing is edited.
void ReceiptPanel::edit_ended(ReceiptLineRow* row) {
    if (row == m_editing) {
        m_editing.clear();
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

// Commits rather than cancels. m_editing is cleared through the row's edit_ended signal, so it
// needs no clearing here.
void ReceiptPanel::end_edit() {
    if (m_editing) {
        m_editing->finish_edit(true);
    }
}

bool ReceiptPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_editing) {
        // An application filter also sees events sent to objects that are not widgets, such as the
        // window that first receives the press; the cast gives null for those and they are
        // skipped.
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool keypad = std::find(m_keys.begin(), m_keys.end(), widget) != m_keys.end();
        // The row's children count as the row, so a press in its field does not end the edit. The
        // keypad lies outside the row and is exempted because its keys type into it.
        if (widget && widget != m_editing && !m_editing->isAncestorOf(widget) && !keypad) {
            end_edit();
        }
    }
    // The press goes on to its target after the edit has ended, so pressing the sell button
    // commits the typed quantity before the button's click is handled.
    return ReceiptView::eventFilter(watched, event);
}

void ReceiptPanel::showEvent(QShowEvent* event) {
    ReceiptView::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and does not reload the accounts.
    if (event->spontaneous()) {
        return;
    }
    // The first showing follows the load the construction started.
    if (m_shown_before && !call_runner().busy(this, kAccountsCall)) {
        load_accounts();
    }
    m_shown_before = true;
}

// A hidden panel must not leave an edit open: its event filter would go on watching the whole
// program. What was typed is committed if it is a valid new quantity.
void ReceiptPanel::hideEvent(QHideEvent* event) {
    end_edit();
    ReceiptView::hideEvent(event);
}

}  // namespace vendello::app
