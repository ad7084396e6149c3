// The balance page against a real server: its figures are the database's over the whole period,
// the journal comes a page at a time, and old debts are listed and paid from the debtors dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/api/money_api.h"
#include "app/money/account_dialogs.h"
#include "app/money/balance_panel.h"
#include "app/money/debtors_dialog.h"
#include "app/money/journal_model.h"
#include "app/money/pay_debt_dialog.h"
#include "app/served_app_test.h"
#include "app/ui/money_text.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class BalancePanelTest : public ServedAppTest {
protected:
    BalancePanelTest() {
        m_cash = service().money().create_account({"Касса", "cash", 0}).id;
        m_bank = service().money().create_account({"Банк", "bank", 0}).id;
        db().run("INSERT INTO products (sku, name, sale_price, stock) VALUES ('K', 'Кабель', 500, 1e6)");
        m_item = db().last_insert_id();
        m_client = service().money().create_client({"Анна", "+7 900", std::nullopt, std::nullopt}).id;
    }
    backend::SaleOut sale(double qty, bool credit) {
        backend::SaleCreate in;
        in.items = {{m_item, std::nullopt, qty}};
        in.client_id = m_client;
        if (credit) {
            in.payment_type = "credit";
        } else {
            in.account_id = m_cash;
        }
        return service().sales().create_sale(in);
    }
    std::unique_ptr<BalancePanel> panel() {
        auto out = std::make_unique<BalancePanel>(QStringLiteral("balance"), QStringLiteral("Баланс"));
        out->resize(1360, 860);
        out->refresh();
        return out;
    }
    double sql(const std::string& query) { return db().scalar_real(query).value_or(-1); }

    std::int64_t m_cash = 0;
    std::int64_t m_bank = 0;
    std::int64_t m_item = 0;
    std::int64_t m_client = 0;
};

TEST_F(BalancePanelTest, FiguresAreTheWholePeriodsAndTheJournalPages) {
    const auto owed = sale(10, true);  // 5 000 on credit
    service().returns().pay_credit_sale(owed.id, {m_cash, 2000.0, std::nullopt});
    for (int i = 0; i < 230; ++i) {
        sale(1, false);
    }
    service().money().transfer({m_cash, m_bank, 300.0, std::nullopt});

    auto page = panel();
    const double income = sql(
        "SELECT SUM(amount) FROM operations WHERE kind = 'income' AND account_id IS NOT NULL AND "
        "title <> 'Перевод между счетами'");
    EXPECT_EQ(income, 2000 + 230 * 500);
    EXPECT_EQ(page->metric(QStringLiteral("ПРИХОД ЗА ПЕРИОД")), QStringLiteral("+ ") + money_text(income));
    EXPECT_EQ(page->metric(QStringLiteral("РАСХОД")), QStringLiteral("+ 0 ₽"));
    EXPECT_EQ(page->metric(QStringLiteral("ИТОГО ЗА ПЕРИОД")), QStringLiteral("+ ") + money_text(income));
    EXPECT_EQ(page->metric(QStringLiteral("ОБЩИЙ БАЛАНС")), money_text(income));
    EXPECT_EQ(page->metric(QStringLiteral("БЕЗНАЛИЧНЫЕ")), QStringLiteral("300 ₽"));

    // 234 rows: the first 200, then the rest on "Показать ещё".
    EXPECT_EQ(page->journal()->operations().size(), 200u);
    auto* note = page->findChild<QLabel*>(QStringLiteral("balanceJournalNote"));
    EXPECT_EQ(note->text(), QStringLiteral("Показаны первые 200 операций. Уточните период или поиск."));
    auto* more = page->findChild<QPushButton*>(QStringLiteral("balanceMoreBtn"));
    ASSERT_FALSE(more->isHidden());
    more->click();
    EXPECT_EQ(page->journal()->operations().size(), 234u);
    EXPECT_TRUE(more->isHidden());
    // The credit sale's row shows what is still owed.
    bool debt_row = false;
    for (int row = 0; row < page->journal()->rowCount(); ++row) {
        const QStringList texts = page->journal()->data(page->journal()->index(row), JournalModel::TextsRole).toStringList();
        if (texts.value(2) == QStringLiteral("ДОЛГ")) {
            debt_row = true;
            EXPECT_TRUE(texts.value(1).endsWith(QStringLiteral(" · остаток 3 000 ₽ из 5 000 ₽")));
            EXPECT_EQ(texts.value(4), QStringLiteral("+ 3 000 ₽"));
        }
    }
    EXPECT_TRUE(debt_row);

    // Filtered on the bank, the transfer is its income.
    page->select_account(m_bank);
    EXPECT_EQ(page->metric(QStringLiteral("ПРИХОД ЗА ПЕРИОД")), QStringLiteral("+ 300 ₽"));
    EXPECT_EQ(page->journal()->operations().size(), 1u);
}

TEST_F(BalancePanelTest, AnOldDebtIsPaidFromTheDebtorsDialogInPartThenWhole) {
    const auto old_debt = sale(4, true);  // 2 000, older than any page
    const auto settled = sale(2, true);   // paid in part, then returned down to 0
    service().returns().pay_credit_sale(settled.id, {m_cash, 600.0, std::nullopt});
    service().returns().create_return(settled.id, {{{settled.items.front().id, 1.0}}, m_cash, std::nullopt});
    for (int i = 0; i < 310; ++i) {
        sale(1, false);
    }
    auto page = panel();
    auto* tab = page->findChild<QPushButton*>(QStringLiteral("balanceDebtorsTab"));
    EXPECT_EQ(tab->text(), QStringLiteral("Должники  1"));

    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    const auto choose_first = [](QDialog& d) {
        auto& debtors = dynamic_cast<DebtorsDialog&>(d);
        EXPECT_EQ(debtors.list()->count(), 1);
        debtors.choose(0);
        return d.result();
    };
    dialogs.then(choose_first);
    dialogs.then([&](QDialog& d) {
        auto& client = dynamic_cast<ClientDebtDialog&>(d);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("clientDebtTotal"))->text(), QStringLiteral("2 000 ₽"));
        client.pay_sale(old_debt.id);
        return d.result();
    });
    dialogs.then([&](QDialog& d) {
        auto& pay = dynamic_cast<PayDebtDialog&>(d);
        EXPECT_DOUBLE_EQ(pay.amount_field()->value(), 2000);
        pay.amount_field()->setValue(500);
        pay.try_accept();
        return d.result();
    });
    prompts.answer(StandardButton::Ok);  // "Частично погашено. Остаток: 1 500 ₽"
    dialogs.then(choose_first);
    dialogs.then([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("clientDebtTotal"))->text(), QStringLiteral("1 500 ₽"));
        dynamic_cast<ClientDebtDialog&>(d).pay_all();
        return d.result();
    });
    dialogs.then([](QDialog& d) {
        dynamic_cast<PayDebtDialog&>(d).try_accept();
        return d.result();
    });
    prompts.answer(StandardButton::Ok);  // fully paid
    dialogs.then([](QDialog& d) {
        EXPECT_EQ(dynamic_cast<DebtorsDialog&>(d).list()->count(), 0);
        return int(QDialog::Rejected);
    });
    tab->click();

    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Частично погашено. Остаток: 1 500 ₽"));
    EXPECT_EQ(prompts.messages()[1].text,
              QStringLiteral("Долг по продаже #%1 полностью погашен.").arg(old_debt.id));
    EXPECT_EQ(db().scalar_text("SELECT status FROM sales WHERE id = ?", old_debt.id), "completed");
    EXPECT_EQ(tab->text(), QStringLiteral("Должники  0"));
}

// "День" is the local calendar day in whatever zone the machine is in (the suite runs it in
// Moscow and once more in New York): a minute before midnight is yesterday's.
TEST_F(BalancePanelTest, TheDayStartsAtLocalMidnight) {
    const QDate today = QDate::currentDate();
    const auto stamp = [](QDate day, const char* time) {
        return day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " " + time;
    };
    const struct {
        std::string at;
        double amount;
    } rows[] = {{stamp(today.addDays(-1), "20:59:00"), 1},
                {stamp(today.addDays(-1), "23:59:00"), 10},
                {stamp(today, "00:01:00"), 100},
                {stamp(today, "03:01:00"), 1000}};
    for (const auto& row : rows) {
        db().run(
            "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
            "VALUES (?, 'income', 'Пополнение счёта', 'Размен', ?, ?)",
            m_cash, row.amount, row.at);
    }
    auto page = panel();
    const struct {
        BalancePeriod period;
        const char* income;
        std::size_t rows;
    } cases[] = {{BalancePeriod::day, "+ 1 100 ₽", 2}, {BalancePeriod::week, "+ 1 111 ₽", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.income);
        page->set_period(c.period);
        EXPECT_EQ(page->metric(QStringLiteral("ПРИХОД ЗА ПЕРИОД")), QString::fromUtf8(c.income));
        EXPECT_EQ(page->journal()->operations().size(), c.rows);
    }
    page->set_period(BalancePeriod::day);
    ASSERT_EQ(page->journal()->operations().size(), 2u);
    EXPECT_EQ(page->journal()->operations().back().created_at, rows[2].at);
}

// A card's all-time flows read "+ …" in and "- …" out, nothing out included.
TEST_F(BalancePanelTest, AnAccountCardShowsItsOutflowWithAMinus) {
    service().money().adjust_account(m_bank, {700.0, ""});
    auto page = panel();
    QStringList flows;
    for (auto* card : page->findChildren<QWidget*>()) {
        if (card->property("styleClass").toString() != QLatin1String("accountCard")) {
            continue;
        }
        for (auto* label : card->findChildren<QLabel*>()) {
            if (label->text().startsWith(QLatin1String("+ ")) ||
                label->text().startsWith(QLatin1String("- "))) {
                flows << label->text();
            }
        }
    }
    EXPECT_EQ(flows, (QStringList{QStringLiteral("+ 0 ₽"), QStringLiteral("- 0 ₽"),
                                  QStringLiteral("+ 700 ₽"), QStringLiteral("- 0 ₽")}));
}

// A payment the server refuses says why, in the server's words.
TEST_F(BalancePanelTest, ARefusedDebtPaymentShowsTheServersReason) {
    const auto owed = sale(2, true);  // 1 000 on credit
    auto page = panel();
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        dynamic_cast<DebtorsDialog&>(d).choose(0);
        return d.result();
    });
    dialogs.then([&](QDialog& d) {
        dynamic_cast<ClientDebtDialog&>(d).pay_sale(owed.id);
        return d.result();
    });
    dialogs.then([&](QDialog& d) {
        // The account is hidden at another desk meanwhile.
        EXPECT_TRUE(service().money().delete_account(m_cash));
        dynamic_cast<PayDebtDialog&>(d).try_accept();
        return d.result();
    });
    prompts.answer(StandardButton::Ok);
    page->open_debtors();

    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Погашение"));
    EXPECT_EQ(prompts.messages()[0].text.toStdString(),
              "Не удалось погасить долг:\nВыбранный счёт не найден");
    EXPECT_EQ(sql("SELECT paid_amount FROM sales WHERE id = " + std::to_string(owed.id)), 0);
}

TEST_F(BalancePanelTest, AnAccountWithMoneyIsNotHiddenAndAnAdjustmentIsJournalled) {
    auto page = panel();
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& d) {
        auto& form = dynamic_cast<AdjustAccountDialog&>(d);
        form.amount_field()->setValue(1500);
        form.comment_field()->setText(QStringLiteral(" Размен "));
        return int(QDialog::Accepted);
    });
    page->adjust_account(m_cash, QStringLiteral("+"));
    EXPECT_EQ(sql("SELECT balance FROM accounts WHERE id = 1"), 1500);
    EXPECT_EQ(db().scalar_text("SELECT detail FROM operations WHERE title = 'Пополнение счёта'"), "Размен");
    ASSERT_EQ(page->journal()->operations().size(), 1u);
    EXPECT_EQ(page->journal()->operations()[0].title, "Пополнение счёта");

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    page->hide_account(m_cash);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("На счёте «Касса» 1 500 ₽. Сначала переведите деньги на другой счёт."));
    EXPECT_EQ(sql("SELECT is_active FROM accounts WHERE id = 1"), 1);

    // The server refuses it too, whoever asks.
    DirectCalls direct;
    EXPECT_THROW(MoneyApi(*app::get_api()).delete_account(m_cash), std::exception);
    prompts.answer(StandardButton::Yes);
    page->hide_account(m_bank);
    EXPECT_EQ(sql("SELECT is_active FROM accounts WHERE id = 2"), 0);
    EXPECT_EQ(page->accounts().size(), 1u);
}

}  // namespace
}  // namespace vendello::test
