// The clients page against a real server: what it shows is what the database holds, and adding,
// editing and deleting a client go through to it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/served_app_test.h"
#include "app/terminal/client_edit_dialog.h"
#include "app/terminal/client_row.h"
#include "app/terminal/clients_panel.h"
#include "app/terminal/new_credit_client_dialog.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Starts each test with a cash account and one product at 500 ₽, so a sale's total is 500 times
// its quantity. Clients and sales are made through the services, while the helpers read the page's
// widgets and the database for comparison.
class ClientsPanelTest : public ServedAppTest {
protected:
    ClientsPanelTest() {
        m_cash = service().money().create_account({"Касса", "cash", 0}).id;
        db().run(
            "INSERT INTO products (sku, name, sale_price, stock) VALUES ('K', 'Кабель', 500, "
            "1000)");
        // Must be read straight after the insert, before another insert changes the last id.
        m_item = db().last_insert_id();
    }
    std::int64_t client(const std::string& name, const std::string& phone) {
        return service().money().create_client({name, phone, std::nullopt, std::nullopt}).id;
    }
    // A sale on credit names no account, since no money comes in yet; a paid one goes to the cash
    // account. For example, a quantity of 3 on credit leaves a debt of 1 500 ₽.
    backend::SaleOut sale(std::int64_t client_id, double qty, bool credit) {
        backend::SaleCreate in;
        in.items = {{m_item, std::nullopt, qty}};
        in.client_id = client_id;
        if (credit) {
            in.payment_type = "credit";
        } else {
            in.account_id = m_cash;
        }
        return service().sales().create_sale(in);
    }
    // A query without a value gives -1, which no row count can equal.
    std::int64_t count(const std::string& sql) { return db().scalar_int(sql).value_or(-1); }

    // Returns a page that has already loaded its clients, so tests can read the rows at once. The
    // page is never shown, which matters for checks of visibility.
    std::unique_ptr<ClientsPanel> panel() {
        auto out =
            std::make_unique<ClientsPanel>(QStringLiteral("clients"), QStringLiteral("Клиенты"));
        out->resize(1000, 700);
        out->refresh();
        return out;
    }
    // findChildren follows the order of the object tree, and the tests take its first and last
    // entries as the top and bottom rows.
    static QList<ClientRow*> rows(const ClientsPanel& page) {
        return page.findChildren<ClientRow*>();
    }
    // A row's texts top to bottom, left to right: name, phone, turnover, orders, debt.
    static QStringList texts(const ClientRow* row) {
        QStringList out;
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            out << label->text();
        }
        return out;
    }
    static ClientRow* row_of(const ClientsPanel& page, const QString& name) {
        for (ClientRow* row : rows(page)) {
            // value(0) gives an empty string for a row without labels, so such a row is skipped
            // rather than read out of range.
            if (texts(row).value(0) == name) {
                return row;
            }
        }
        // Callers use the row without a null check, so the name they ask for must be on the page.
        return nullptr;
    }
    static QPushButton* button(const ClientRow* row, const QString& text) {
        for (QPushButton* b : row->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    static QString figure(const ClientsPanel& page, const char* name) {
        return page.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // The search runs after its pause; the call runner answers at once in tests.
    static void search(ClientsPanel& page, const QString& text) {
        int shown = 0;
        // Connected before the text is set, so an answer that comes at once is still counted.
        const auto connection =
            QObject::connect(&page, &ClientsPanel::clients_shown, [&shown] { ++shown; });
        page.findChild<QLineEdit*>(QStringLiteral("clientsSearch"))->setText(text);
        EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown > 0; }, 2000));
        // The lambda holds a reference to the local counter and must not outlive this call.
        QObject::disconnect(connection);
    }

    std::int64_t m_cash = 0;
    std::int64_t m_item = 0;
};

TEST_F(ClientsPanelTest, RowsAndFiguresAreTheDatabases) {
    const auto anna = client("Анна Смирнова", "+7 926 111-22-33");
    // Anna's paid sale is 2 × 500 = 1 000 and her credit sale 3 × 500 = 1 500, so her turnover is
    // 2 500 whether or not the money has come in.
    sale(anna, 2, false);
    const auto owed = sale(anna, 3, true);
    // Paying 600 of the 1 500 leaves the debt of 900 that her row must show. The payment does not
    // add to the turnover.
    service().returns().pay_credit_sale(owed.id, {m_cash, 600.0, std::nullopt});
    const auto north = client("ООО Северник", "+7 495 000-00-00");
    // 21 sales make 21 × 500 = 10 500 and also call for the singular noun, "21 заказ".
    for (int i = 0; i < 21; ++i) {
        sale(north, 1, false);
    }
    client("Вера", "");

    auto page = panel();
    // The figures are compared with queries on the same database, and the turnover also with a
    // fixed sum: 2 500 + 10 500 + 0 = 13 000.
    EXPECT_EQ(figure(*page, "clientsCount"),
              QString::number(count("SELECT COUNT(*) FROM clients")));
    EXPECT_EQ(figure(*page, "clientsTurnover"),
              money_text(db().scalar_real("SELECT SUM(total) FROM sales WHERE client_id IS NOT "
                                          "NULL")
                             .value()));
    EXPECT_EQ(figure(*page, "clientsTurnover"), QStringLiteral("13 000 ₽"));

    ASSERT_EQ(rows(*page).size(), 3);
    EXPECT_EQ(texts(row_of(*page, QStringLiteral("Анна Смирнова"))),
              (QStringList{"Анна Смирнова", "+7 926 111-22-33", "2 500 ₽", "2 заказа",
                           "Долг 900 ₽"}));
    // Four texts, not five: a client without a debt has no debt label at all, not even an empty
    // one.
    EXPECT_EQ(texts(row_of(*page, QStringLiteral("ООО Северник"))),
              (QStringList{"ООО Северник", "+7 495 000-00-00", "10 500 ₽", "21 заказ"}));
    // An empty phone is shown as a dash, and a client without sales still gets zero figures.
    EXPECT_EQ(texts(row_of(*page, QStringLiteral("Вера"))),
              (QStringList{"Вера", "—", "0 ₽", "0 заказов"}));
    const ClientRow* first = rows(*page).first();
    EXPECT_EQ(style_class(first), QStringLiteral("clientRow"));
    EXPECT_EQ(style_class(button(first, QStringLiteral("Удалить"))),
              QStringLiteral("supplyActionBtn"));
}

TEST_F(ClientsPanelTest, SearchByPhoneDigitsNarrowsTheListButNotTheFigures) {
    client("Анна", "+7 926 111-22-33");
    // The digits 926 stand in the middle of this phone, so a match is not tied to the start of the
    // number.
    client("Борис", "+7 911 926-00-00");
    client("Вера", "+7 903 000-00-00");
    // The only sale belongs to a client the search will filter out, so a turnover that followed
    // the list would drop to 0.
    sale(client("Глеб", "8 800"), 1, false);

    auto page = panel();
    search(*page, QStringLiteral("926"));
    QStringList names;
    for (const ClientRow* row : rows(*page)) {
        names << texts(row).value(0);
    }
    // Comparing the whole list checks the order of the rows as well as who is in it.
    EXPECT_EQ(names, (QStringList{"Анна", "Борис"}));
    EXPECT_EQ(figure(*page, "clientsCount"), QStringLiteral("4"));
    EXPECT_EQ(figure(*page, "clientsTurnover"), QStringLiteral("500 ₽"));

    search(*page, QStringLiteral("nobody"));
    EXPECT_TRUE(rows(*page).isEmpty());
    // A search without a match has its own note, different from the one for a database without
    // clients.
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("clientsNote"))->text(),
              QStringLiteral("Никого не найдено."));
    search(*page, QString());
    EXPECT_EQ(rows(*page).size(), 4);
}

TEST_F(ClientsPanelTest, AddingGoesThroughTheNewClientForm) {
    auto page = panel();
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("clientsNote"))->text(),
              QStringLiteral("Клиентов пока нет."));
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    dialogs.then([&prompts](QDialog& dialog) {
        auto& form = dynamic_cast<NewCreditClientDialog&>(dialog);
        // Opened from the client list, the form says nothing of a sale on credit.
        const auto* hint = dialog.findChild<QLabel*>(QStringLiteral("dialogMuted"));
        EXPECT_EQ(hint ? hint->text() : QString(),
                  QStringLiteral("Укажите имя и номер телефона клиента."));
        prompts.answer(StandardButton::Ok);
        form.try_accept();  // nothing typed yet
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        form.name_field()->setText(QStringLiteral(" Дмитрий "));
        form.phone_field()->setText(QStringLiteral("+7 926 555"));
        form.note_field()->setPlainText(QStringLiteral("оптовик"));
        form.try_accept();
        return dialog.result();
    });
    page->findChild<QPushButton*>(QStringLiteral("clientsAddBtn"))->click();

    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Введите имя клиента."));
    auto st = db().query("SELECT name, phone, note FROM clients");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "Дмитрий");
    EXPECT_EQ(st.text(1), "+7 926 555");
    EXPECT_EQ(st.text(2), "оптовик");
    EXPECT_FALSE(st.step());
    EXPECT_EQ(figure(*page, "clientsCount"), QStringLiteral("1"));
    ASSERT_EQ(rows(*page).size(), 1);
    EXPECT_EQ(texts(rows(*page).first()).value(0), QStringLiteral("Дмитрий"));
}

TEST_F(ClientsPanelTest, EditingSendsOnlyTheChangedFields) {
    const auto anna = client("Анна", "+7 900");
    auto page = panel();
    // Someone at another desk changes the phone after the page was loaded.
    db().run("UPDATE clients SET phone = '+7 999' WHERE id = ?", anna);

    ScriptedDialogs dialogs;
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<ClientEditDialog&>(dialog);
        // The form is filled from what the page had loaded, so it still shows the old phone.
        // Sending that field back would undo the other desk's change.
        EXPECT_EQ(form.phone_field()->text(), QStringLiteral("+7 900"));
        form.name_field()->setText(QStringLiteral("Анна Смирнова"));
        form.email_field()->setText(QStringLiteral("anna@example.ru"));
        form.note_field()->setPlainText(QStringLiteral("постоянная"));
        form.try_accept();
        return dialog.result();
    });
    button(row_of(*page, QStringLiteral("Анна")), QStringLiteral("Изменить"))->click();

    auto st = db().query("SELECT name, phone, email, note FROM clients WHERE id = ?", anna);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "Анна Смирнова");
    EXPECT_EQ(st.text(1), "+7 999");  // not sent back over the other desk's change
    EXPECT_EQ(st.text(2), "anna@example.ru");
    EXPECT_EQ(st.text(3), "постоянная");
    // After saving, the page loads the list again and so picks up the other desk's phone too.
    EXPECT_EQ(texts(rows(*page).first()).mid(0, 2), (QStringList{"Анна Смирнова", "+7 999"}));

    // An emptied name is refused on the form and nothing is sent.
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<ClientEditDialog&>(dialog);
        // A name of spaces only counts as empty.
        form.name_field()->setText(QStringLiteral("  "));
        form.try_accept();
        return dialog.result();
    });
    button(rows(*page).first(), QStringLiteral("Изменить"))->click();
    EXPECT_EQ(prompts.messages().at(0).text, QStringLiteral("Введите имя клиента."));
    EXPECT_EQ(db().scalar_text("SELECT name FROM clients").value(), "Анна Смирнова");
}

TEST_F(ClientsPanelTest, DeletingAsksFirstAndShowsTheServersRefusal) {
    const auto anna = client("Анна", "+7 900");
    // 2 × 500 on credit gives the debt of 1 000 that the question must mention.
    sale(anna, 2, true);
    const auto boris = client("Борис", "+7 911");
    auto page = panel();

    ScriptedPrompts prompts;
    prompts.answer(StandardButton::No);
    button(row_of(*page, QStringLiteral("Анна")), QStringLiteral("Удалить"))->click();
    // The answer No leaves both clients in the database.
    EXPECT_EQ(count("SELECT COUNT(*) FROM clients"), 2);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Удалить клиента"));
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Удалить клиента «Анна»?\nУ клиента долг "
                                                         "1 000 ₽: продажи в долг "
                                                         "останутся, но без имени клиента."));

    prompts.answer(StandardButton::Yes);
    button(row_of(*page, QStringLiteral("Анна")), QStringLiteral("Удалить"))->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM clients"), 1);
    // The credit sale outlives its client with the link set to NULL. The turnover counts only
    // sales with a client, so it falls to 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM sales WHERE client_id IS NULL"), 1);
    EXPECT_EQ(figure(*page, "clientsCount"), QStringLiteral("1"));
    EXPECT_EQ(figure(*page, "clientsTurnover"), QStringLiteral("0 ₽"));
    ASSERT_EQ(rows(*page).size(), 1);

    // Gone meanwhile: the server's own words, then the page as it is now.
    db().run("DELETE FROM clients WHERE id = ?", boris);
    // Two answers are needed: Yes to the question and Ok to the error after it. With the two
    // questions before, that makes four messages, the error being number 3 from zero.
    prompts.answer(StandardButton::Yes);
    prompts.answer(StandardButton::Ok);
    button(rows(*page).first(), QStringLiteral("Удалить"))->click();
    ASSERT_EQ(prompts.messages().size(), 4u);
    EXPECT_EQ(prompts.messages()[3].title, QStringLiteral("Клиенты"));
    EXPECT_EQ(prompts.messages()[3].text,
              QStringLiteral("Не удалось удалить клиента:\nКлиент не найден"));
    // The page reloads after a failed deletion too, so the vanished client's row goes away.
    EXPECT_TRUE(rows(*page).isEmpty());
}

TEST_F(ClientsPanelTest, ALongListIsShownAPageAtATime) {
    constexpr int kPage = ClientsPanel::kPageSize;
    // Two full pages and seven more, so the last step adds a partial page.
    constexpr int kTotal = 2 * kPage + 7;
    {
        // All the inserts share one operation and one commit, and the block ends it before the
        // page asks for the list.
        backend::Operation op(service().core());
        for (int i = 0; i < kTotal; ++i) {
            // Numbers from 1000 up keep four digits, so sorting by text and by number agree.
            op.db().run("INSERT INTO clients (name, phone) VALUES (?, ?)",
                        "Клиент " + std::to_string(1000 + i), "+7 900 " + std::to_string(i));
        }
        op.commit();
    }
    auto page = panel();
    auto* more = page->findChild<QPushButton*>(QStringLiteral("clientsMoreBtn"));
    // The page holds the complete list from the start; only the number of row widgets is limited.
    EXPECT_EQ(page->clients().size(), std::size_t(kTotal));
    for (const int shown : {kPage, 2 * kPage, kTotal}) {
        EXPECT_EQ(rows(*page).size(), shown);
        EXPECT_EQ(page->shown_rows(), shown);
        // isVisibleTo asks whether the button would show if the page did. isVisible would be false
        // here, since the page itself is never shown.
        EXPECT_EQ(more->isVisibleTo(page.get()), shown < kTotal) << shown;
        if (shown < kTotal) {
            EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("clientsNote"))->text(),
                      QStringLiteral("Показаны %1 из %2. Уточните поиск или покажите ещё.")
                          .arg(shown)
                          .arg(kTotal));
            more->click();
        }
    }
    // The rows follow the server's order.
    EXPECT_EQ(texts(rows(*page).last()).value(0),
              QStringLiteral("Клиент %1").arg(1000 + kTotal - 1));
    EXPECT_EQ(figure(*page, "clientsCount"), QString::number(kTotal));
}

}  // namespace
}  // namespace vendello::test
