#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <optional>
#include <set>
#include <vector>

#include "app/app_test_support.h"
#include "app/async_calls.h"
#include "app/terminal/accordion_header.h"
#include "app/terminal/account_choice.h"
#include "app/terminal/cash_input.h"
#include "app/terminal/quantity_draft.h"
#include "app/terminal/receipt_line_row.h"
#include "app/terminal/receipt_panel.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// The default unit is pieces, which accept whole quantities only; pass "кг" for a line that may be
// fractional.
Product product(const char* id, const char* name, double price, const char* unit = "шт") {
    Product p;
    p.id = id;
    p.name = name;
    p.price = price;
    p.unit = unit;
    return p;
}

backend::AccountOut account(std::int64_t id, const char* name, const char* kind, double balance) {
    backend::AccountOut a;
    a.id = id;
    a.name = name;
    a.kind = kind;
    a.balance = balance;
    return a;
}

// Builds the body of the accounts reply. Starting from json::array() makes an empty list come out
// as [] rather than null.
std::string accounts_json(const std::vector<backend::AccountOut>& accounts) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& a : accounts) {
        rows.push_back({{"id", a.id},
                        {"name", a.name},
                        {"kind", a.kind},
                        {"balance", a.balance},
                        {"is_active", true},
                        {"inflow", 0},
                        {"outflow", 0}});
    }
    return rows.dump();
}

TEST(CashInputTest, AmountsReadWithEitherDecimalMark) {
    // Text is read as a whole or not at all: "12a" gives 0, not 12. Spaces around the number are
    // ignored, and empty text is 0.
    const std::vector<std::pair<QString, double>> cases{
        {"150,5", 150.5}, {" 20 ", 20}, {"1.25", 1.25}, {"", 0},
        {"   ", 0},       {"abc", 0},   {"12a", 0},     {"0,05", 0.05},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_DOUBLE_EQ(parse_amount(text), value) << text.toStdString();
    }
}

TEST(CashInputTest, ReceivedAmountsAndKeypadKeys) {
    // Whole amounts are written without decimals and others with exactly two, so 99.5 becomes
    // "99.50" and 1234.567 becomes "1234.57". Zero and negative amounts leave the field empty.
    const std::vector<std::pair<double, QString>> written{
        {99.5, "99.50"}, {100, "100"}, {0, ""}, {-5, ""}, {0.1, "0.10"}, {1234.567, "1234.57"}};
    for (const auto& [amount, text] : written) {
        EXPECT_EQ(received_text(amount), text) << amount;
    }
    // The field goes "1", "12", "1", "15": backspace takes off one character and the next key
    // appends.
    QString field;
    for (const char* key : {"1", "2", "⌫", "5"}) {
        field = apply_keypad_key(field, QString::fromUtf8(key));
    }
    EXPECT_EQ(field, "15");
    EXPECT_EQ(apply_keypad_key(field, ","), "15,");
    EXPECT_EQ(apply_keypad_key(field, "C"), "");
    // Backspace on an empty field is allowed and changes nothing.
    EXPECT_EQ(apply_keypad_key("", "⌫"), "");
}

TEST(AccountChoiceTest, EntriesReadKindAndBalance) {
    const std::vector<std::pair<backend::AccountOut, QString>> cases{
        {account(1, "Касса", "cash", 1234.4), "Касса · Нал. · 1 234,40 ₽"},
        {account(2, "Сбер", "bank", 250000), "Сбер · Безнал. · 250 000 ₽"},
        {account(3, "Карта", "card", 0), "Карта · Безнал. · 0 ₽"},
        {account(4, "Овердрафт", "bank", -1500.2),
         "Овердрафт · Безнал. · -1 500,20 ₽"},
    };
    for (const auto& [a, text] : cases) {
        EXPECT_EQ(account_entry_text(a), text) << a.name;
    }
}

TEST(AccountChoiceTest, PreselectionKeepsThePreviousElseTheFirstCash) {
    const std::vector<backend::AccountOut> bank_first{account(5, "Банк", "bank", 0),
                                                      account(6, "Касса 1", "cash", 0),
                                                      account(7, "Касса 2", "cash", 0)};
    const std::vector<backend::AccountOut> banks{account(8, "Банк", "bank", 0),
                                                 account(9, "Банк 2", "bank", 0)};
    struct Case {
        const std::vector<backend::AccountOut>* accounts;
        std::optional<std::int64_t> previous;
        int index;
    };
    // The cases below hold pointers, so this empty list needs a name and must live as long as they
    // do.
    const std::vector<backend::AccountOut> none;
    // Having no previous choice differs from having lost one. Without a previous account the first
    // cash entry wins, index 1 here, while the vanished id 42 falls back to index 0 even though
    // that is a bank. An empty list gives -1.
    const Case cases[] = {
        {&bank_first, std::nullopt, 1},  // first cash
        {&bank_first, 7, 2},             // previous still listed
        {&bank_first, 5, 0},             // previous bank kept over cash
        {&bank_first, 42, 0},            // previous vanished: first entry
        {&banks, std::nullopt, 0},       // no cash: first entry
        {&none, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preselected_account(*c.accounts, c.previous), c.index) << c.previous.value_or(-1);
    }
}

TEST(QuantityDraftTest, TypedQuantitiesFollowTheUnit) {
    struct Case {
        const char* unit;
        double original;
        std::vector<const char*> keys;
        // Empty when there is nothing to apply, whether the typed text is no valid quantity or
        // equals the original one.
        std::optional<double> result;
    };
    // The first digit replaces the old quantity, so 5 typed over 2 gives 5, but a first backspace
    // edits it, so 12 becomes 1. In the last case 0,50001 rounds to 0.5, which equals the
    // original, so there is no result.
    const std::vector<Case> cases{
        {"кг", 1, {"1", ",", "2", "5", "5"}, 1.255},
        {"кг", 1, {"0", ".", "5"}, 0.5},
        {"г", 1, {"0"}, std::nullopt},             // zero is no quantity
        {"шт", 2, {"1", ",", "5"}, std::nullopt},  // pieces are whole
        {"шт", 2, {"5"}, 5},                       // the first key replaces
        {"шт", 2, {"1", "2"}, 12},                 // later keys append
        {"шт", 12, {"⌫"}, 1},                      // backspace edits the quantity
        {"шт", 3, {"⌫", "4"}, 4},
        {"шт", 2, {"C"}, std::nullopt},  // nothing typed
        {"шт", 2, {"C", "7"}, 7},
        {"шт", 2, {"2"}, std::nullopt},                                  // unchanged
        {"кг", 0.5, {"0", ",", "5", "0", "0", "0", "1"}, std::nullopt},  // rounds to 0.5
    };
    for (const Case& c : cases) {
        QuantityDraft draft(c.original, QString::fromUtf8(c.unit));
        for (const char* key : c.keys) {
            draft.press(QString::fromUtf8(key));
        }
        EXPECT_EQ(draft.result(), c.result) << c.unit << " " << draft.text().toStdString();
    }
    QuantityDraft typed(2, "шт");
    EXPECT_EQ(typed.text(), "2");
    // set_text replaces the whole draft, as a text field does, and the spaces around the number
    // are ignored.
    typed.set_text(" 3 ");
    EXPECT_EQ(typed.result(), 3);
}

TEST(QuantityDraftTest, WithdrawnLinesAndTasksKeepTheirQuantity) {
    // A withdrawn product and a task are locked, while a dish is not, although its id carries a
    // prefix too. So a prefix alone does not lock a line.
    CartItem goods{product("1", "Чай", 10)};
    CartItem gone{product("2", "Кофе", 10), 1, true};
    CartItem task{product("task:4", "Ремонт", 500)};
    CartItem dish{product("dish:3", "Суп", 250)};
    EXPECT_TRUE(line_editable(goods));
    EXPECT_FALSE(line_editable(gone));
    EXPECT_FALSE(line_editable(task));
    EXPECT_TRUE(line_editable(dish));
}

TEST(QuantityDraftTest, StepsNeverLowerALineToNothing) {
    struct Case {
        CartItem item;
        int step;
        std::optional<double> result;
    };
    const std::vector<Case> cases{
        {{product("1", "Чай", 10), 2}, -1, 1},
        {{product("1", "Чай", 10), 2}, 1, 3},
        {{product("1", "Чай", 10), 1}, -1, std::nullopt},
        {{product("2", "Сыр", 800, "кг"), 1.255}, -1, 0.255},
        {{product("2", "Сыр", 800, "кг"), 0.5}, -1, std::nullopt},
        {{product("2", "Сыр", 800, "кг"), 0.5}, 1, 1.5},
        {{product("dish:3", "Суп", 250), 1}, 1, 2},
        {{product("task:4", "Ремонт", 500), 1}, 1, std::nullopt},
        {{product("5", "Кофе", 10), 3, true}, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepped_quantity(c.item, c.step), c.result)
            << c.item.product.name.toStdString() << " " << c.item.qty << " " << c.step;
    }
}

TEST(AccordionHeaderTest, TextShowsBadgeAndArrow) {
    // The arrow tells the state: ▾ for an open section, ▸ for a closed one.
    EXPECT_EQ(accordion_text("Товары в чеке", "пусто", true), "Товары в чеке   пусто   ▾");
    EXPECT_EQ(accordion_text("Приостановленные чеки", "2", false), "Приостановленные чеки   2   ▸");
    AccordionHeader header("Товары в чеке", "пусто", true);
    header.set_badge("3");
    header.set_open(false);
    EXPECT_EQ(header.text(), "Товары в чеке   3   ▸");
    // The accessible name joins title and badge with a colon and leaves out the arrow, which a
    // screen reader could not read sensibly.
    EXPECT_EQ(header.accessibleName(), "Товары в чеке: 3");
    EXPECT_EQ(style_class(&header), "accordionBtn");
}

class ReceiptPanelTest : public AppTest {
protected:
    ReceiptPanelTest() {
        set_accounts({account(1, "Касса", "cash", 1500), account(2, "Сейф", "cash", 0),
                      account(3, "Сбербанк", "bank", 12500.6)});
        use_api(m_server.url());
    }
    // Replaces the reply for later requests only; a panel that already exists shows the new list
    // after its next load.
    void set_accounts(const std::vector<backend::AccountOut>& accounts) {
        m_server.reply("GET /api/accounts", {200, accounts_json(accounts)});
    }

    template <class T>
    T* child(const ReceiptPanel& panel, const char* name) {
        T* found = panel.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The line rows in the order shown.
    static std::vector<ReceiptLineRow*> rows(const ReceiptPanel& panel) {
        std::vector<ReceiptLineRow*> out;
        QLayout* lines = panel.findChild<QWidget*>("receiptItemsHost")->layout();
        for (int i = 0; i < lines->count(); ++i) {
            if (auto* row = qobject_cast<ReceiptLineRow*>(lines->itemAt(i)->widget())) {
                out.push_back(row);
            }
        }
        return out;
    }
    static QLabel* row_label(ReceiptLineRow* row, const char* style) {
        for (QLabel* label : row->findChildren<QLabel*>()) {
            if (style_class(label) == QLatin1String(style)) {
                return label;
            }
        }
        ADD_FAILURE() << "no label " << style;
        return nullptr;
    }
    // "{qty} × {price}" as the line reads it.
    static QString qty_text(ReceiptLineRow* row) {
        return row_label(row, "receiptItemQty")->text() + ' ' +
               row_label(row, "receiptItemPrice")->text();
    }

    RecordingServer m_server;
};

Receipt receipt_of(std::vector<CartItem> items, double discount = 0, double received = 0) {
    Receipt receipt;
    receipt.items = std::move(items);
    receipt.discount = discount;
    receipt.received = received;
    return receipt;
}

TEST_F(ReceiptPanelTest, LayoutCarriesTheNamesTextsAndShortcuts) {
    ReceiptPanel panel;
    EXPECT_EQ(panel.objectName(), "receiptPanel");
    EXPECT_EQ(style_class(&panel), "receiptPanel");
    EXPECT_EQ(panel.minimumWidth(), 332);
    EXPECT_EQ(panel.maximumWidth(), 332);
    EXPECT_EQ(panel.layout()->contentsMargins(), QMargins(16, 14, 16, 14));

    struct Button {
        const char* name;
        const char* text;
        const char* style;
        const char* tooltip;
        const char* signal;
    };
    const Button buttons[] = {
        {"receiptExactBtn", "Равно (без сдачи)", "secondaryBtn", "", SIGNAL(exact_clicked())},
        {"receiptSellBtn", "Продать", "primaryBtn", "Продать (F9)", SIGNAL(sell_clicked())},
        {"receiptCreditBtn", "В долг", "linkBtn", "В долг (F10)", SIGNAL(credit_clicked())},
        {"receiptPrintBtn", "Печать чека", "outlineBtn", "Печать чека (F6)",
         SIGNAL(print_clicked())},
        {"receiptReturnBtn", "Возврат", "secondaryBtn", "Возврат (F7)", SIGNAL(return_clicked())},
        {"receiptPauseBtn", "", "", "Приостановить (F8)", SIGNAL(pause_clicked())},
        {"receiptClearBtn", "", "", "Очистить (F12)", SIGNAL(clear_clicked())},
        {"receiptPausedHeader", "Приостановленные чеки   0   ▸", "accordionBtn", "",
         SIGNAL(paused_clicked())},
    };
    panel.update_from_receipt(receipt_of({{product("1", "Чай", 10)}}));
    for (const Button& b : buttons) {
        auto* button = child<QAbstractButton>(panel, b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text)) << b.name;
        EXPECT_EQ(style_class(button), QString::fromUtf8(b.style)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tooltip)) << b.name;
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor) << b.name;
        QSignalSpy spy(&panel, b.signal);
        button->click();
        EXPECT_EQ(spy.count(), 1) << b.name;
    }
    EXPECT_EQ(child<QAbstractButton>(panel, "receiptSellBtn")->minimumHeight(), 40);

    const std::vector<std::pair<const char*, const char*>> labels{
        {"receiptTitle", "pageTitle"},         {"receiptChangeTitle", "pageTitle"},
        {"receiptReceivedLabel", "pageMuted"}, {"receiptChangeLabel", "pageMuted"},
        {"receiptChangeValue", "successText"}, {"receiptGoodsLabel", "pageMuted"},
        {"receiptDiscountLabel", "pageMuted"}, {"receiptPayLabel", "payTotal"},
        {"receiptPayTotal", "payTotal"},       {"receiptAccountLabel", "pageMuted"},
    };
    for (const auto& [name, style] : labels) {
        auto* label = child<QLabel>(panel, name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(style_class(label), style) << name;
    }
    EXPECT_EQ(child<QLabel>(panel, "receiptTitle")->text(), "Чек");
    EXPECT_EQ(child<QLineEdit>(panel, "receiptDiscountField")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(panel, "receiptDiscountField")->maximumWidth(), 90);
    EXPECT_EQ(child<QComboBox>(panel, "receiptAccountCombo")->minimumHeight(), 36);

    auto* scroll = child<QScrollArea>(panel, "receiptItemsScroll");
    EXPECT_EQ(scroll->minimumHeight(), 36);
    // No cap: the lines take the panel's free height.
    EXPECT_EQ(scroll->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_GT(static_cast<QBoxLayout*>(panel.layout())->stretch(panel.layout()->indexOf(scroll)),
              0);
    EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(scroll->frameShape(), QFrame::NoFrame);

    // Every interactive widget is named for a screen reader; object names are unique.
    std::set<QString> names;
    for (QWidget* widget : panel.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QComboBox*>(widget)) {
            if (!qobject_cast<QComboBox*>(widget->parentWidget())) {
                EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty())
                    << widget->objectName().toStdString();
            }
        }
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
            EXPECT_TRUE(names.insert(widget->objectName()).second)
                << widget->objectName().toStdString();
        }
    }
}

TEST_F(ReceiptPanelTest, KeypadKeysSendTheirTextAndEditTheReceivedField) {
    ReceiptPanel panel;
    // As the window connects them.
    QObject::connect(&panel, &ReceiptPanel::keypad_digit, &panel, &ReceiptPanel::append_key);
    const std::vector<std::pair<const char*, const char*>> keys{{"keypadKey1", "keypadBtn"},
                                                                {"keypadKey9", "keypadBtn"},
                                                                {"keypadKey0", "keypadBtn"},
                                                                {"keypadKeyC", "keypadClear"},
                                                                {"keypadKeyBack", "keypadBtn"}};
    for (const auto& [name, style] : keys) {
        auto* key = child<QPushButton>(panel, name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(style_class(key), style) << name;
        // Without focus of their own, the keys leave it where the cashier was working.
        EXPECT_EQ(key->focusPolicy(), Qt::NoFocus) << name;
    }
    // The backspace key shows an icon instead of text, yet it must still send "⌫", as checked
    // below.
    EXPECT_TRUE(child<QPushButton>(panel, "keypadKeyBack")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(panel, "keypadKeyBack")->icon().isNull());

    auto* received = child<QLineEdit>(panel, "receiptReceivedField");
    QSignalSpy digits(&panel, &ReceiptPanel::keypad_digit);
    QSignalSpy amounts(&panel, &ReceiptPanel::received_changed);
    // The received field goes "1", "12", "1", "15". Each press sends one key and changes the
    // amount once, so both spies count four.
    for (const char* name : {"keypadKey1", "keypadKey2", "keypadKeyBack", "keypadKey5"}) {
        child<QPushButton>(panel, name)->click();
    }
    EXPECT_EQ(received->text(), "15");
    ASSERT_EQ(digits.count(), 4);
    EXPECT_EQ(digits.at(2).at(0).toString(), "⌫");
    ASSERT_EQ(amounts.count(), 4);
    EXPECT_DOUBLE_EQ(amounts.last().at(0).toDouble(), 15);
    child<QPushButton>(panel, "keypadKeyC")->click();
    EXPECT_EQ(received->text(), "");
    // Clearing the field is announced as well, as an amount of 0.
    EXPECT_DOUBLE_EQ(amounts.last().at(0).toDouble(), 0);
}

TEST_F(ReceiptPanelTest, TypedAmountsAreAnnouncedAndWrittenAmountsAreNot) {
    ReceiptPanel panel;
    auto* received = child<QLineEdit>(panel, "receiptReceivedField");
    auto* discount = child<QLineEdit>(panel, "receiptDiscountField");
    QSignalSpy amounts(&panel, &ReceiptPanel::received_changed);
    QSignalSpy discounts(&panel, &ReceiptPanel::discount_changed);
    const std::vector<std::pair<QString, double>> typed{{"150,5", 150.5}, {"abc", 0}, {"", 0}};
    for (const auto& [text, value] : typed) {
        // A line edit reports only real changes. The "x" in between makes the next text a change,
        // whatever the field held before.
        received->setText("x");
        received->setText(text);
        EXPECT_DOUBLE_EQ(amounts.last().at(0).toDouble(), value) << text.toStdString();
    }
    discount->setText("10,25");
    ASSERT_EQ(discounts.count(), 1);
    EXPECT_DOUBLE_EQ(discounts.last().at(0).toDouble(), 10.25);

    amounts.clear();
    discounts.clear();
    const std::vector<std::pair<double, QString>> exact{{99.5, "99.50"}, {100, "100"}, {0, ""}};
    for (const auto& [amount, text] : exact) {
        panel.set_received_text(amount);
        EXPECT_EQ(received->text(), text) << amount;
    }
    // Setting the field directly counts as typing and is announced, so the spy is cleared before
    // the reset. What it counts afterwards can come only from reset_inputs.
    received->setText("500");
    amounts.clear();
    panel.reset_inputs();
    EXPECT_EQ(received->text(), "");
    // The two fields rest differently: received is empty, while the discount shows a zero.
    EXPECT_EQ(discount->text(), "0");
    EXPECT_EQ(amounts.count(), 0);
    // The discount went from "10,25" back to "0" without a signal, so whoever calls the reset must
    // clear the receipt's own amounts.
    EXPECT_EQ(discounts.count(), 0);
}

// Keystrokes as a cashier types them: one that would leave no readable amount is refused and
// announces nothing; the rest read with the comma as the decimal point.
TEST_F(ReceiptPanelTest, TypedAmountsRefuseWhatDoesNotRead) {
    struct Case {
        const char* field;
        QString typed;
        QString shown;
        double announced;
    };
    const std::vector<Case> cases{
        {"receiptReceivedField", "12,5", "12,5", 12.5},
        {"receiptReceivedField", "1.2.3", "1.23", 1.23},
        {"receiptReceivedField", "5a0", "50", 50},
        {"receiptReceivedField", "-7", "7", 7},
        {"receiptReceivedField", "9,999", "9,99", 9.99},
        {"receiptDiscountField", "10,25", "10,25", 10.25},
        {"receiptDiscountField", "3,,5", "3,5", 3.5},
        {"receiptDiscountField", "x7", "7", 7},
    };
    for (const Case& c : cases) {
        ReceiptPanel panel;
        auto* field = child<QLineEdit>(panel, c.field);
        field->selectAll();
        QSignalSpy received(&panel, &ReceiptPanel::received_changed);
        QSignalSpy discount(&panel, &ReceiptPanel::discount_changed);
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(field->text(), c.shown) << c.typed.toStdString();
        QSignalSpy& announced = qstrcmp(c.field, "receiptReceivedField") == 0 ? received : discount;
        // Each kept keystroke is one character and one announcement; a refused one is neither.
        EXPECT_EQ(announced.count(), c.shown.size()) << c.typed.toStdString();
        ASSERT_FALSE(announced.isEmpty()) << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(announced.last().at(0).toDouble(), c.announced) << c.typed.toStdString();
    }

    ReceiptPanel panel;
    auto* received = child<QLineEdit>(panel, "receiptReceivedField");
    QTest::keyClicks(received, QStringLiteral("abc"));
    EXPECT_EQ(received->text(), "");
    // The keypad's keys are held to the same check.
    for (const char* key : {"5", ",", ",", "5", "0", "1"}) {
        panel.append_key(QString::fromUtf8(key));
    }
    EXPECT_EQ(received->text(), "5,50");
    panel.append_key(QStringLiteral("⌫"));
    EXPECT_EQ(received->text(), "5,5");
}

TEST_F(ReceiptPanelTest, AccountsPreselectCashAndKeepAChoiceAcrossRefreshes) {
    ReceiptPanel panel;
    // Loaded once as the panel is built.
    EXPECT_EQ(m_server.count("GET", "/api/accounts"), 1);
    auto* combo = child<QComboBox>(panel, "receiptAccountCombo");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Касса · Нал. · 1 500 ₽");
    EXPECT_EQ(combo->itemText(2), "Сбербанк · Безнал. · 12 500,60 ₽");
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(panel.selected_account_id(), 1);
    EXPECT_EQ(panel.selected_account_name(), "Касса");

    combo->setCurrentIndex(2);
    panel.refresh_accounts();
    EXPECT_EQ(m_server.count("GET", "/api/accounts"), 2);
    EXPECT_EQ(panel.selected_account_id(), 3);
    EXPECT_EQ(panel.selected_account_name(), "Сбербанк");

    // The chosen account is gone: the first entry, not the first cash one.
    set_accounts({account(4, "Терминал", "bank", 0), account(1, "Касса", "cash", 0)});
    panel.load_accounts();
    EXPECT_EQ(panel.selected_account_id(), 4);

    m_server.reply("GET /api/accounts", {500, R"({"detail":"boom"})"});
    panel.refresh_accounts();
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), "Нет счетов — создайте в Балансе");
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(panel.selected_account_id(), std::nullopt);
    EXPECT_EQ(panel.selected_account_name(), "");

    set_accounts({});
    panel.refresh_accounts();
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(panel.selected_account_id(), std::nullopt);
}

// Before a sale the accounts are read again with the sale buttons waiting; the sale goes on
// with the fresh choice, and a failed read is shown and sells nothing.
TEST_F(ReceiptPanelTest, ASaleReadsTheAccountsFirst) {
    ReceiptPanel panel;
    set_accounts({account(4, "Терминал", "bank", 0)});
    std::vector<QString> sold_into;
    panel.load_accounts_for_sale([&] { sold_into.push_back(panel.selected_account_name()); });
    EXPECT_EQ(sold_into, std::vector<QString>{"Терминал"});
    EXPECT_EQ(m_server.count("GET", "/api/accounts"), 2);

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    m_server.reply("GET /api/accounts", {500, R"({"detail":"boom"})"});
    panel.load_accounts_for_sale([&] { sold_into.push_back(panel.selected_account_name()); });
    EXPECT_EQ(sold_into.size(), 1u);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Продажа");
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Не удалось загрузить счета:\n"));
    // The accounts read before stay to choose from, and the buttons are back.
    EXPECT_EQ(panel.selected_account_name(), "Терминал");
    EXPECT_TRUE(child<QPushButton>(panel, "receiptCreditBtn")->isEnabled());
}

TEST_F(ReceiptPanelTest, AccountsReloadEachTimeThePanelIsShownAgain) {
    ReceiptPanel panel;
    panel.show();
    // The first show does not load again, as the constructor has just done so.
    EXPECT_EQ(m_server.count("GET", "/api/accounts"), 1);
    panel.hide();
    // Changed while the panel is hidden, so the new name can appear only if showing the panel asks
    // the server again.
    set_accounts({account(4, "Терминал", "bank", 0)});
    panel.show();
    EXPECT_EQ(m_server.count("GET", "/api/accounts"), 2);
    EXPECT_EQ(panel.selected_account_name(), "Терминал");
}

// Here calls really run in the background, unlike in the fixture above, so a test can hold one
// answer back and let a later one overtake it.
class ReceiptPanelAsyncTest : public AsyncCallTest {
protected:
    ReceiptPanelAsyncTest() { use_api(m_server.url()); }
    RecordingServer m_server;
    HeldAnswers m_held;
};

TEST_F(ReceiptPanelAsyncTest, LoadingDoesNotWaitAndAnOlderAnswerNeverWins) {
    std::atomic<int> asked = 0;
    m_server.on("GET /api/accounts", [&](const SeenRequest&) -> CannedResponse {
        if (++asked == 1) {
            m_held.wait();
            return {200, accounts_json({account(1, "Старая касса", "cash", 0)})};
        }
        return {200, accounts_json({account(2, "Новая касса", "cash", 0)})};
    });
    ReceiptPanel panel;
    // Built while its accounts are still on the way.
    ASSERT_TRUE(m_held.waiting(1));
    EXPECT_EQ(panel.selected_account_id(), std::nullopt);
    // The sale's own read answers first; the held load must not overwrite it.
    std::optional<QString> sold_into;
    panel.load_accounts_for_sale([&] { sold_into = panel.selected_account_name(); });
    ASSERT_TRUE(wait_until([&] { return sold_into.has_value(); }));
    EXPECT_EQ(*sold_into, "Новая касса");
    m_held.open();
    call_runner().wait_for_calls();
    EXPECT_EQ(asked.load(), 2);
    EXPECT_EQ(panel.selected_account_name(), "Новая касса");
}

TEST_F(ReceiptPanelTest, RedrawShowsLinesTotalsAndBadges) {
    ReceiptPanel panel;
    panel.show();
    auto* items = child<AccordionHeader>(panel, "receiptItemsHeader");
    auto* sell = child<QPushButton>(panel, "receiptSellBtn");
    EXPECT_EQ(items->text(), "Товары в чеке   пусто   ▾");
    EXPECT_FALSE(sell->isEnabled());
    EXPECT_TRUE(child<QPushButton>(panel, "receiptCreditBtn")->isEnabled());

    // Goods 5 × 120 + 0.5 × 1 999 = 1 599.5; discount 100; received 2 000.
    panel.update_from_receipt(
        receipt_of({{product("7", "Чай", 120), 5}, {product("9", "Сыр", 1999, "кг"), 0.5}}, 100,
                   2000),
        2);
    EXPECT_EQ(items->text(), "Товары в чеке   2   ▾");
    EXPECT_EQ(child<QPushButton>(panel, "receiptPausedHeader")->text(),
              "Приостановленные чеки   2   ▸");
    EXPECT_EQ(child<QLabel>(panel, "receiptGoodsTotal")->text(), "1 599,50 ₽");
    EXPECT_EQ(child<QLabel>(panel, "receiptPayTotal")->text(), "1 499,50 ₽");
    EXPECT_EQ(child<QLabel>(panel, "receiptChangeValue")->text(), "500,50 ₽");
    EXPECT_TRUE(sell->isEnabled());
    const std::vector<ReceiptLineRow*> shown = rows(panel);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(style_class(shown[0]), "receiptItemRow");
    EXPECT_EQ(row_label(shown[0], "receiptItemName")->text(), "Чай");
    EXPECT_EQ(qty_text(shown[0]), "5 × 120 ₽");
    EXPECT_EQ(row_label(shown[0], "receiptItemTotal")->text(), "600 ₽");
    EXPECT_EQ(qty_text(shown[1]), "0.5 × 1 999 ₽");
    EXPECT_EQ(row_label(shown[1], "receiptItemTotal")->text(), "999,50 ₽");

    QSignalSpy removed(&panel, &ReceiptPanel::item_removed);
    auto* remove = shown[1]->findChild<QToolButton*>();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->size(), QSize(28, 28));
    EXPECT_EQ(remove->toolTip(), "Удалить из чека");
    remove->click();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), "9");

    // The badge counts lines, not pieces.
    panel.update_from_receipt(receipt_of({{product("7", "Чай", 120), 5}}));
    EXPECT_EQ(items->text(), "Товары в чеке   1   ▾");
    EXPECT_EQ(rows(panel).size(), 1u);
    panel.update_from_receipt(Receipt{});
    EXPECT_EQ(items->text(), "Товары в чеке   пусто   ▾");
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_FALSE(sell->isEnabled());
}

TEST_F(ReceiptPanelTest, CollapsedListStaysHiddenWhileTheBadgeFollows) {
    ReceiptPanel panel;
    // isVisible is true only when the parents are shown too, so the panel has to be on screen for
    // the checks below.
    panel.show();
    auto* items = child<AccordionHeader>(panel, "receiptItemsHeader");
    auto* scroll = child<QScrollArea>(panel, "receiptItemsScroll");
    EXPECT_TRUE(scroll->isVisible());
    items->click();
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_EQ(items->text(), "Товары в чеке   пусто   ▸");
    // A redraw updates the badge but must not reopen a list the cashier has closed.
    panel.update_from_receipt(receipt_of({{product("7", "Чай", 120)}}));
    EXPECT_EQ(items->text(), "Товары в чеке   1   ▸");
    EXPECT_FALSE(scroll->isVisible());
    items->click();
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_EQ(items->text(), "Товары в чеке   1   ▾");
}

TEST_F(ReceiptPanelTest, RowsOfTheSameProductsAreKeptAndReordered) {
    ReceiptPanel panel;
    panel.update_from_receipt(
        receipt_of({{product("1", "А", 10)}, {product("2", "Б", 20)}, {product("3", "В", 30)}}));
    // The pointers are kept to see whether the next redraw reuses these widgets or builds new
    // ones.
    const std::vector<ReceiptLineRow*> before = rows(panel);
    ASSERT_EQ(before.size(), 3u);
    panel.update_from_receipt(
        receipt_of({{product("3", "В", 30), 4}, {product("4", "Г", 40)}, {product("1", "А", 10)}}));
    const std::vector<ReceiptLineRow*> after = rows(panel);
    ASSERT_EQ(after.size(), 3u);
    // Rows are matched by product: "В" moves from third to first and "А" from first to third, each
    // keeping its widget. "Б" is gone and "Г" takes the middle place.
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[2], before[0]);
    EXPECT_EQ(after[0]->product_id(), "3");
    EXPECT_EQ(after[1]->product_id(), "4");
    // A kept row still takes over the new quantity, 4 instead of 1.
    EXPECT_EQ(qty_text(after[0]), "4 × 30 ₽");
    EXPECT_EQ(row_label(after[1], "receiptItemName")->text(), "Г");
}

class QuantityEditTest : public ReceiptPanelTest {
protected:
    QuantityEditTest() {
        m_panel.update_from_receipt(receipt_of({{product("7", "Чай", 120), 2},
                                                {product("9", "Сыр", 1000, "кг"), 1},
                                                {product("5", "Кофе", 300), 1, true}}));
        m_panel.show();
        QObject::connect(&m_panel, &ReceiptPanel::keypad_digit, &m_panel,
                         &ReceiptPanel::append_key);
    }
    ReceiptLineRow* row(int i) { return rows(m_panel).at(i); }
    QLineEdit* open_editor(int i) {
        QLabel* qty = row_label(row(i), "receiptItemQty");
        QTest::mouseClick(qty, Qt::LeftButton, {}, QPoint(4, qty->height() / 2));
        return m_panel.findChild<QLineEdit*>("receiptQtyEdit");
    }
    void click_row(int i) { QTest::mouseClick(row(i), Qt::LeftButton, {}, QPoint(3, 3)); }
    void press(const char* key) { child<QPushButton>(m_panel, key)->click(); }

    ReceiptPanel m_panel;
};

TEST_F(QuantityEditTest, FieldAcceptsAWeighedQuantityWithAComma) {
    QSignalSpy changed(&m_panel, &ReceiptPanel::quantity_changed);
    QLineEdit* editor = open_editor(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "1");
    EXPECT_FALSE(editor->accessibleName().isEmpty());
    editor->setText("1,255");
    // Return applies the text. The comma is read as a decimal mark, so "1,255" is sent as 1.255.
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "9");
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 1.255);
    // The row shows the new quantity at once, before anyone passes a new receipt to the panel.
    EXPECT_EQ(qty_text(row(1)), "1.255 × 1 000 ₽");
    // No event loop runs here, so a deletion put off by Qt is carried out by hand. Otherwise the
    // closed field could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_panel.findChild<QLineEdit*>("receiptQtyEdit"), nullptr);
}

TEST_F(QuantityEditTest, RefusedOrCancelledQuantitiesRestoreTheOldOne) {
    QSignalSpy changed(&m_panel, &ReceiptPanel::quantity_changed);
    struct Case {
        const char* text;
        Qt::Key key;
    };
    // Pieces are whole; letters are no quantity; Escape drops even a valid one.
    for (const Case& c :
         {Case{"1.5", Qt::Key_Return}, Case{"два", Qt::Key_Return}, Case{"4", Qt::Key_Escape}}) {
        // Each round needs the field of the previous one gone, since the editor is found by its
        // name.
        QLineEdit* editor = open_editor(0);
        ASSERT_NE(editor, nullptr) << c.text;
        editor->setText(QString::fromUtf8(c.text));
        QTest::keyClick(editor, c.key);
        EXPECT_EQ(qty_text(row(0)), "2 × 120 ₽") << c.text;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_panel.findChild<QLineEdit*>("receiptQtyEdit"), nullptr) << c.text;
    }
    // Neither a refused text nor Escape may be announced, or the receipt would take over a
    // quantity the row does not show.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(QuantityEditTest, KeypadEditsTheSelectedLineInsteadOfTheReceivedField) {
    QSignalSpy changed(&m_panel, &ReceiptPanel::quantity_changed);
    auto* received = child<QLineEdit>(m_panel, "receiptReceivedField");
    click_row(0);
    EXPECT_EQ(row(0)->property("selected").toString(), "true");
    // The first 3 replaces the old 2, the 5 makes 35 and backspace leaves 3. The received field
    // must stay empty all the while.
    press("keypadKey3");
    press("keypadKey5");
    press("keypadKeyBack");
    EXPECT_EQ(qty_text(row(0)), "3 × 120 ₽");
    EXPECT_EQ(received->text(), "");
    // The keys only changed a draft. Return on the row sends it once and ends the selection.
    QTest::keyClick(row(0), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "7");
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 3);
    EXPECT_EQ(row(0)->property("selected").toString(), "false");
    // With no line selected the keypad is the received field's again.
    press("keypadKey5");
    EXPECT_EQ(received->text(), "5");
}

TEST_F(QuantityEditTest, ClickingTheLineAgainOrElsewhereEndsTheEdit) {
    QSignalSpy changed(&m_panel, &ReceiptPanel::quantity_changed);
    // A second click on the same line.
    click_row(1);
    // The 0 replaces the old 1, then the comma and the 7 append, giving "0,7".
    m_panel.append_key("0");
    m_panel.append_key(",");
    m_panel.append_key("7");
    // Clicking the selected line again applies the draft, just as Return does.
    click_row(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "9");
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 0.7);
    EXPECT_EQ(row(1)->property("selected").toString(), "false");

    // A click on another line ends the first edit and starts one there.
    click_row(0);
    // A selected row takes keys from the keyboard as well as from the keypad. The 4 replaces the
    // old 2.
    QTest::keyClicks(row(0), "4");
    // One click does two things in order: it applies 4 to the first line, then selects the second.
    click_row(1);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toString(), "7");
    EXPECT_DOUBLE_EQ(changed.at(1).at(1).toDouble(), 4);
    EXPECT_EQ(row(0)->property("selected").toString(), "false");
    EXPECT_EQ(row(1)->property("selected").toString(), "true");

    // A click outside the lines: a refused pieces quantity is dropped there too.
    QTest::keyClick(row(1), Qt::Key_Escape);
    click_row(0);
    // "1,5" is no valid quantity for pieces, so the click on the received field ends the edit
    // without a signal.
    m_panel.append_key("1");
    m_panel.append_key(",");
    m_panel.append_key("5");
    auto* received = child<QLineEdit>(m_panel, "receiptReceivedField");
    QTest::mouseClick(received, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(row(0)->property("selected").toString(), "false");
    // The row returns to 4, the quantity applied earlier in this test, and not to the 2 it started
    // with.
    EXPECT_EQ(qty_text(row(0)), "4 × 120 ₽");
}

TEST_F(QuantityEditTest, WithdrawnLinesAreMarkedAndCannotBeEdited) {
    ReceiptLineRow* gone = row(2);
    EXPECT_EQ(gone->toolTip(), "Товар выведен из продажи");
    EXPECT_EQ(row_label(gone, "receiptItemName")->property("unavailable").toString(), "true");
    EXPECT_EQ(row(0)->toolTip(), "");
    click_row(2);
    // Compared with "not true" because a line that was never selected may not have the property
    // set at all.
    EXPECT_NE(gone->property("selected").toString(), "true");
    EXPECT_EQ(open_editor(2), nullptr);
    // With no line selected, the key goes to the received field, which shows that the click left
    // nothing to edit.
    m_panel.append_key("8");
    EXPECT_EQ(child<QLineEdit>(m_panel, "receiptReceivedField")->text(), "8");
    // Its remove button still works.
    QSignalSpy removed(&m_panel, &ReceiptPanel::item_removed);
    gone->findChild<QToolButton*>()->click();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), "5");
}

TEST_F(QuantityEditTest, MinusAndPlusBesideTheQuantityStepIt) {
    QSignalSpy changed(&m_panel, &ReceiptPanel::quantity_changed);
    // "−" or "+" of a line.
    const auto button = [this](int i, const char* text) -> QToolButton* {
        for (QToolButton* found : row(i)->findChildren<QToolButton*>()) {
            if (found->text() == QString::fromUtf8(text)) {
                return found;
            }
        }
        ADD_FAILURE() << text;
        return nullptr;
    };
    // Чай × 2: "+" then "−".
    EXPECT_TRUE(button(0, "+")->isVisible());
    EXPECT_EQ(button(0, "+")->accessibleName(), "Увеличить количество: Чай");
    EXPECT_EQ(button(0, "−")->accessibleName(), "Уменьшить количество: Чай");
    QTest::mouseClick(button(0, "+"), Qt::LeftButton);
    EXPECT_EQ(qty_text(row(0)), "3 × 120 ₽");
    QTest::mouseClick(button(0, "−"), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toString(), "7");
    EXPECT_DOUBLE_EQ(changed.at(0).at(1).toDouble(), 3);
    EXPECT_DOUBLE_EQ(changed.at(1).at(1).toDouble(), 2);

    // Сыр at 1 kg cannot be lowered to nothing; the withdrawn line has no steps.
    EXPECT_FALSE(button(1, "−")->isEnabled());
    QTest::mouseClick(button(1, "−"), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(button(2, "+")->isVisible());
    EXPECT_FALSE(button(2, "−")->isVisible());

    // A quantity being typed is taken before the step.
    click_row(0);
    m_panel.append_key("5");
    QTest::mouseClick(button(0, "+"), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 4);
    EXPECT_DOUBLE_EQ(changed.at(2).at(1).toDouble(), 5);
    EXPECT_DOUBLE_EQ(changed.at(3).at(1).toDouble(), 6);
    EXPECT_EQ(qty_text(row(0)), "6 × 120 ₽");
    EXPECT_EQ(row(0)->property("selected").toString(), "false");
}

TEST_F(ReceiptPanelTest, ChangeRowShowsTheLastSalesChangeWhenGiven) {
    ReceiptPanel panel;
    auto* change = child<QLabel>(panel, "receiptChangeValue");
    panel.update_from_receipt(Receipt{}, 0, 1250.4);
    EXPECT_EQ(change->text(), "1 250,40 ₽");
    EXPECT_FALSE(change->toolTip().isEmpty());
    panel.update_from_receipt(receipt_of({{product("7", "Чай", 120)}}, 0, 200));
    EXPECT_EQ(change->text(), "80 ₽");
    EXPECT_TRUE(change->toolTip().isEmpty());
}

TEST_F(QuantityEditTest, ARedrawThatChangesTheEditedLineDropsTheEdit) {
    QSignalSpy changed(&m_panel, &ReceiptPanel::quantity_changed);
    click_row(0);
    // The draft now reads 9, while the receipt still says 2.
    m_panel.append_key("9");
    // A scan of the same product meanwhile.
    m_panel.update_from_receipt(receipt_of({{product("7", "Чай", 120), 3}}));
    // The redraw changed the line from 2 to 3, so the draft no longer fits it and the selection
    // ends. Keeping it would let a later Return write 9 over the new quantity.
    EXPECT_EQ(row(0)->property("selected").toString(), "false");
    EXPECT_EQ(qty_text(row(0)), "3 × 120 ₽");
    m_panel.append_key("1");
    EXPECT_EQ(child<QLineEdit>(m_panel, "receiptReceivedField")->text(), "1");
    // Dropping the draft is silent; an announced 9 would undo the scan.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ReceiptPanelTest, ThemeChangeRepaintsTheLineList) {
    ReceiptPanel panel;
    panel.resize(332, 860);
    panel.show();
    auto* scroll = child<QScrollArea>(panel, "receiptItemsScroll");
    auto* host = child<QWidget>(panel, "receiptItemsHost");
    // Dark comes first and light second, so the colours must also change back on widgets that
    // already exist.
    for (const bool dark : {true, false}) {
        set_dark(dark, false, true);
        const QColor fill(dark ? "#171A22" : "#FFFFFF");
        // The scroll area, its viewport and the widget inside lie on top of each other, and each
        // paints its own background. One left in the old colour would show through or cover the
        // rest.
        for (QWidget* widget : {static_cast<QWidget*>(scroll), scroll->viewport(), host}) {
            EXPECT_EQ(widget->palette().color(QPalette::Window), fill) << dark;
            EXPECT_EQ(widget->palette().color(QPalette::Base), fill) << dark;
        }
        // QColor::name() writes its hex digits in lower case, so the comparison ignores case.
        EXPECT_TRUE(host->styleSheet().contains(fill.name(), Qt::CaseInsensitive)) << dark;
        EXPECT_TRUE(scroll->styleSheet().contains(fill.name(), Qt::CaseInsensitive)) << dark;
        // What the cashier sees: the empty list in the panel's colour, never white on dark.
        const QImage shot = scroll->grab().toImage();
        // No receipt was set, so the middle of the picture holds no row and must be plain
        // background.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), fill) << dark;
    }
}

}  // namespace
}  // namespace vendello::test
