// The journal of shifts and the question before closing one: how shifts and their sales read,
// the list with its filter and older pages, a shift's details page by page, and the close
// confirmation against a real server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/shift_close_confirm.h"
#include "app/terminal/shift_controller.h"
#include "app/terminal/shift_journal_dialog.h"
#include "app/terminal/shift_texts.h"
#include "backend/sales/shift_service.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(ShiftTextsTest, Durations) {
    struct Case {
        std::int64_t seconds;
        QString text;
    };
    // The two largest units are shown and the rest is cut off, not rounded: 3725 seconds are 1
    // hour, 2 minutes and 5 seconds, and the seconds vanish. Hours do not roll over into days,
    // hence 27, and a negative duration counts as zero.
    for (const Case& c :
         {Case{3725, "1 ч 02 мин"}, Case{125, "2 мин 05 сек"}, Case{9, "9 сек"}, Case{0, "0 сек"},
          Case{-40, "0 сек"}, Case{60, "1 мин 00 сек"}, Case{3600, "1 ч 00 мин"},
          Case{27 * 3600 + 59 * 60 + 59, "27 ч 59 мин"}}) {
        EXPECT_EQ(duration_text(c.seconds), c.text) << c.seconds;
    }
}

TEST(ShiftTextsTest, StoredTimes) {
    struct Case {
        std::string stored;
        QString shown;
    };
    // A space or a T may separate date and time, outer spaces are ignored, and a date alone means
    // midnight. Six digits of a fraction are accepted, seven are not. Text that is no valid date,
    // such as month 13, becomes a dash. The hour is shown as stored, without a time zone shift.
    for (const Case& c :
         {Case{"2026-03-15 09:30:05", "15.03.2026 09:30"},
          Case{"2026-03-15T09:30:05", "15.03.2026 09:30"},
          Case{" 2026-03-15 09:30:05.123456 ", "15.03.2026 09:30"},
          Case{"2026-03-15", "15.03.2026 00:00"}, Case{"", "—"}, Case{"вчера", "—"},
          Case{"2026-13-40 10:00:00", "—"}, Case{"2026-03-15 09:30:05.1234567", "—"}}) {
        EXPECT_EQ(shift_time_text(c.stored), c.shown) << c.stored;
    }
    EXPECT_EQ(shift_time_text(std::optional<std::string>{}), "—");
}

// Total and time are fixed, so the cases differ only in the fields that shape the text.
backend::SaleOut shift_sale(std::int64_t id, const std::string& payment, const std::string& status,
                            const std::string& channel = "") {
    backend::SaleOut sale;
    sale.id = id;
    sale.total = 1500;
    sale.payment_type = payment;
    sale.status = status;
    sale.channel = channel;
    sale.created_at = "2026-03-15 12:40:00";
    return sale;
}

TEST(ShiftTextsTest, SalesOfAShift) {
    struct Case {
        backend::SaleOut sale;
        QString meta;
    };
    const Case cases[] = {
        {shift_sale(4, "credit", "returned"), "#4 · Касса · Возврат · 15.03.2026 12:40"},
        {shift_sale(5, "cash", "returned", "Киоск"), "#5 · Киоск · Возврат · 15.03.2026 12:40"},
        {shift_sale(6, "credit", "credit"), "#6 · Касса · В долг · 15.03.2026 12:40"},
        {shift_sale(7, "cash", "credit"), "#7 · Касса · В долг · 15.03.2026 12:40"},
        {shift_sale(8, "credit", "completed"), "#8 · Касса · В долг · 15.03.2026 12:40"},
        {shift_sale(9, "cash", "completed", "Касса 2"),
         "#9 · Касса 2 · Наличные · 15.03.2026 12:40"},
        // The server stores a credit sale's channel with its payment already in it.
        {shift_sale(2, "credit", "credit", "Касса · В долг"),
         "#2 · Касса · В долг · 15.03.2026 12:40"},
        {shift_sale(3, "cash", "completed", "Касса · Касса"),
         "#3 · Касса · Наличные · 15.03.2026 12:40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shift_sale_meta(c.sale), c.meta) << c.sale.id;
    }
    backend::SaleOut sale = shift_sale(12, "cash", "completed");
    EXPECT_EQ(shift_sale_title(sale), "Продажа #12");
    const auto line = [](std::int64_t id, const std::string& name, double qty) {
        backend::SaleLineOut out;
        out.id = id;
        out.name = name;
        out.qty = qty;
        return out;
    };
    sale.items.push_back(line(1, "Кофе", 2));
    EXPECT_EQ(shift_sale_title(sale), "Кофе × 2");
    sale.items.push_back(line(2, "Булка", 1));
    sale.items.push_back(line(3, "Сок", 1));
    EXPECT_EQ(shift_sale_title(sale), "Кофе и ещё 2");
}

// Two totals end in .4 so the texts must round to whole roubles. The shift is open and has no
// closing time.
backend::ShiftDetailOut sample_shift() {
    backend::ShiftDetailOut shift;
    shift.id = 17;
    shift.opened_at = "2026-03-15 09:00:00";
    shift.opened_by = "Администратор";
    shift.status = "open";
    shift.sales_count = 12;
    shift.sales_total = 15400.4;
    shift.cash_total = 12000;
    shift.credit_total = 3400.4;
    shift.returns_count = 2;
    shift.returns_total = 700;
    shift.profit = 5100;
    shift.duration_sec = 3725;
    return shift;
}

TEST(ShiftTextsTest, ListRowDetailsAndCloseQuestion) {
    backend::ShiftDetailOut shift = sample_shift();
    backend::ShiftOut listed;
    listed.id = shift.id;
    listed.opened_at = shift.opened_at;
    listed.status = shift.status;
    listed.sales_count = shift.sales_count;
    listed.sales_total = shift.sales_total;
    listed.cash_total = shift.cash_total;
    listed.credit_total = shift.credit_total;
    listed.returns_total = shift.returns_total;
    listed.profit = shift.profit;
    listed.duration_sec = shift.duration_sec;
    EXPECT_EQ(shift_range_text(listed), "15.03.2026 09:00 → сейчас");
    EXPECT_EQ(shift_summary_text(listed), "12 продаж · 15 400,40 ₽ · 1 ч 02 мин");
    for (const auto& [count, words] :
         {std::pair{2, "2 продажи"}, {1, "1 продажа"}, {21, "21 продажа"}, {0, "0 продаж"}}) {
        listed.sales_count = count;
        EXPECT_TRUE(shift_summary_text(listed).startsWith(QString::fromUtf8(words) + " · "))
            << shift_summary_text(listed).toStdString();
    }
    listed.sales_count = 12;
    EXPECT_EQ(close_shift_message(listed),
              "Смена №17\nОткрыта: 15.03.2026 09:00\nДлительность: 1 ч 02 мин\n\nПродаж: 12\n"
              "Оборот: 15 400,40 ₽\nНаличные: 12 000 ₽\nВ долг: 3 400,40 "
              "₽\nВозвраты: "
              "700 "
              "₽\n"
              "Прибыль: 5 100 ₽\n\nЗакрыть смену?");
    listed.closed_at = "2026-03-15 18:10:00";
    listed.status = "closed";
    EXPECT_EQ(shift_range_text(listed), "15.03.2026 09:00 → 15.03.2026 18:10");

    shift.opened_by = "";
    const std::vector<std::pair<QString, QString>> expected{{"Статус", "Открыта"},
                                                            {"Открыта", "15.03.2026 09:00"},
                                                            {"Закрыта", "—"},
                                                            {"Длительность", "1 ч 02 мин"},
                                                            {"Открыл", "—"},
                                                            {"Продаж", "12"},
                                                            {"Оборот", "15 400,40 ₽"},
                                                            {"Наличные", "12 000 ₽"},
                                                            {"В долг", "3 400,40 ₽"},
                                                            {"Возвратов", "2 · 700 ₽"},
                                                            {"Прибыль", "5 100 ₽"}};
    EXPECT_EQ(shift_detail_rows(shift), expected);
    EXPECT_EQ(shift_status_text("closed"), "Закрыта");
    EXPECT_EQ(shift_status_text(""), "Закрыта");
}

// Writes closed shifts and sales straight into the database, which allows past dates, chosen
// statuses and hundreds of rows. Open shifts come from the shift service. The static helpers find
// widgets by what a user can read in the dialog.
class ShiftJournalTest : public ServedAppTest {
protected:
    // Every such shift closes at 20:00 on 1 March 2026, a time the list test looks for in the row
    // text.
    std::int64_t closed_shift(const std::string& opened_at = "2026-03-01 08:00:00") {
        db().run(
            "INSERT INTO shifts (opened_at, closed_at, status) "
            "VALUES (?, '2026-03-01 20:00:00', 'closed')",
            opened_at);
        return db().last_insert_id();
    }
    // Each sale has a total of 100 and a profit of 40; the figures in the close question follow
    // from these.
    std::int64_t sale_row(std::int64_t shift_id, const std::string& payment,
                          const std::string& status, const std::string& created_at) {
        db().run(
            "INSERT INTO sales (shift_id, total, profit, payment_type, status, created_at) "
            "VALUES (?, 100, 40, ?, ?, ?)",
            shift_id, payment, status, created_at);
        return db().last_insert_id();
    }
    // Returns null when no button has that accessible name; click() turns this into a test failure
    // instead of a crash.
    static QPushButton* button(QWidget& dialog, const QString& name) {
        for (auto* b : dialog.findChildren<QPushButton*>()) {
            if (b->accessibleName() == name) {
                return b;
            }
        }
        return nullptr;
    }
    // Widgets added to a shown dialog appear on the next turn of the event loop.
    static bool shows(QWidget& dialog, const QString& text) {
        QCoreApplication::processEvents();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // isVisibleTo asks whether the label would appear if the dialog were shown. It
            // therefore works for a dialog that was never shown and still skips labels hidden on
            // purpose.
            if (label->isVisibleTo(&dialog) && label->text() == text) {
                return true;
            }
        }
        return false;
    }
    static void click(QWidget* widget) {
        // ASSERT leaves only this helper, not the calling test, and it requires a function that
        // returns void.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // The heading on screen; the details drawn before are on their way out.
    static QString heading(ShiftJournalDialog& dialog) {
        QCoreApplication::processEvents();
        // Filters by visibility because an old heading can still be among the children. The result
        // is empty when no shift is chosen.
        for (auto* label : dialog.details_host()->findChildren<QLabel*>("shiftDetailHeading")) {
            if (label->isVisibleTo(&dialog)) {
                return label->text();
            }
        }
        return {};
    }
};

TEST_F(ShiftJournalTest, OpensOnTheNewestShiftAndPagesBackThroughOlderOnes) {
    for (int i = 0; i < 450; ++i) {
        closed_shift();
    }
    // Opened last, so it has the highest id and heads the list; with the 450 closed ones it makes
    // 451 shifts.
    const auto open = m_server->service().shifts().open_shift();
    // Has no answers prepared, since opening and paging must not raise a message; the last line of
    // the test confirms that.
    ScriptedPrompts prompts;
    ShiftJournalDialog dialog;
    dialog.show();

    const std::size_t page = ShiftJournalDialog::kShiftsPerPage;
    ASSERT_EQ(dialog.shifts().size(), page);
    EXPECT_EQ(dialog.selected_id(), open.id);
    EXPECT_EQ(heading(dialog), QStringLiteral("Смена №%1").arg(open.id));
    const QFrame* first = dialog.shift_rows().front();
    EXPECT_EQ(first->property("selected").toString(), "true");
    EXPECT_TRUE(first->findChild<QLabel*>("shiftRange")->text().endsWith(" → сейчас"));
    EXPECT_TRUE(dialog.shift_rows()[1]
                    ->findChild<QLabel*>("shiftRange")
                    ->text()
                    .endsWith("01.03.2026 20:00"));

    // Each "Показать ещё" asks for the next older page and draws it under the rows already there.
    ASSERT_EQ(dialog.shift_rows().size(), page);
    while (!dialog.more_shifts_button()->isHidden()) {
        const std::size_t loaded = dialog.shifts().size();
        // The same pointer after the click proves that the new rows were appended. A rebuilt list
        // would have other row widgets.
        const QFrame* top = dialog.shift_rows().front();
        click(dialog.more_shifts_button());
        ASSERT_EQ(dialog.shifts().size(), std::min<std::size_t>(loaded + page, 451));
        ASSERT_EQ(dialog.shift_rows().size(), dialog.shifts().size());
        ASSERT_EQ(dialog.shift_rows().front(), top) << "rows already drawn are kept";
    }
    EXPECT_EQ(dialog.shifts().size(), 451u);
    EXPECT_EQ(dialog.shift_rows().size(), 451u);
    EXPECT_TRUE(dialog.more_shifts_button()->isHidden());
    // Strictly falling ids across the page joins rule out a shift loaded twice; together with the
    // count of 451, none is missing either.
    for (std::size_t i = 1; i < dialog.shifts().size(); ++i) {
        ASSERT_LT(dialog.shifts()[i].id, dialog.shifts()[i - 1].id) << i;
    }
    // Paging does not move the selection.
    EXPECT_EQ(dialog.selected_id(), open.id);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ShiftJournalTest, FilterToClosedClearsTheOpenShiftsSelection) {
    const auto older = closed_shift();
    const auto open = m_server->service().shifts().open_shift();
    ShiftJournalDialog dialog;
    dialog.show();
    ASSERT_EQ(dialog.selected_id(), open.id);

    click(button(dialog, "Закрытые"));
    EXPECT_EQ(dialog.filter(), "closed");
    EXPECT_EQ(button(dialog, "Закрытые")->property("active").toString(), "true");
    EXPECT_EQ(button(dialog, "Все")->property("active").toString(), "false");
    ASSERT_EQ(dialog.shifts().size(), 1u);
    EXPECT_EQ(dialog.shifts()[0].id, older);
    // The chosen shift is not in the filtered list. The selection is cleared and does not jump to
    // the remaining row, so the details never describe a shift that the list hides.
    EXPECT_EQ(dialog.selected_id(), std::nullopt);
    EXPECT_TRUE(shows(dialog, "Выберите смену слева"));
    EXPECT_EQ(heading(dialog), "");

    // A press on the row chooses it; the details follow.
    QTest::mouseClick(dialog.shift_rows()[0], Qt::LeftButton);
    EXPECT_EQ(dialog.selected_id(), older);
    EXPECT_EQ(heading(dialog), QStringLiteral("Смена №%1").arg(older));
    EXPECT_FALSE(shows(dialog, "Выберите смену слева"));

    click(button(dialog, "Открытые"));
    ASSERT_EQ(dialog.shifts().size(), 1u);
    // Returning to a list that holds the open shift does not bring the earlier selection back.
    EXPECT_EQ(dialog.selected_id(), std::nullopt);
    EXPECT_TRUE(shows(dialog, "Выберите смену слева"));
}

TEST_F(ShiftJournalTest, DetailsShowSalesPageByPageAndLabelReturns) {
    const auto busy = closed_shift();
    const auto quiet = closed_shift();
    // Sale times rise with the id, so the newest sale is the last one written.
    std::int64_t oldest = 0;
    // One sale per minute from 08:00: the last index 448 is 7 hours and 28 minutes later, at
    // 15:28. This leaves 19:59 free for the return below as the newest sale.
    for (int i = 0; i < 449; ++i) {
        const auto id = sale_row(busy, "cash", "completed",
                                 QStringLiteral("2026-03-01 %1:%2:00")
                                     .arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                                     .arg(i % 60, 2, 10, QLatin1Char('0'))
                                     .toStdString());
        // Keeps the id of the first sale written; zero means that none has been stored yet.
        oldest = oldest == 0 ? id : oldest;
    }
    // The return counts as a sale of the shift, which brings the total to 450.
    const auto returned = sale_row(busy, "credit", "returned", "2026-03-01 19:59:00");

    ShiftJournalDialog dialog;
    dialog.show();
    // With no shift open, the newest one is chosen. Both have the same opening time, and the later
    // id comes first.
    EXPECT_EQ(dialog.selected_id(), quiet);
    EXPECT_TRUE(shows(dialog, "В этой смене продаж нет"));
    EXPECT_TRUE(shows(dialog, "Продажи смены (0)"));
    ASSERT_EQ(dialog.shift_rows().size(), 2u);
    click(dialog.shift_rows()[1]);
    ASSERT_EQ(dialog.selected_id(), busy);
    EXPECT_TRUE(shows(dialog, "Продажи смены (450)"));
    EXPECT_TRUE(shows(dialog, "450"));

    const std::size_t page = ShiftJournalDialog::kSalesPerPage;
    ASSERT_EQ(dialog.sale_rows().size(), page);
    auto* meta = dialog.sale_rows()[0]->findChild<QLabel*>("shiftSaleMeta");
    EXPECT_EQ(meta->text(),
              QStringLiteral("#%1 · Касса · Возврат · 01.03.2026 19:59").arg(returned));
    // The limit lies one page beyond 450 so that a last, partly filled page is still requested.
    // With pages of 200, for example, the loop would expect 400, then 450, and stop.
    for (std::size_t expected = 2 * page; expected < 450 + page; expected += page) {
        ASSERT_FALSE(dialog.more_sales_button()->isHidden());
        click(dialog.more_sales_button());
        EXPECT_EQ(dialog.sale_rows().size(), std::min<std::size_t>(expected, 450));
    }
    EXPECT_TRUE(dialog.more_sales_button()->isHidden());
    EXPECT_EQ(dialog.sale_rows().back()->findChild<QLabel*>("shiftSaleMeta")->text(),
              QStringLiteral("#%1 · Касса · Наличные · 01.03.2026 08:00").arg(oldest));
}

TEST_F(ShiftJournalTest, LoadFailureWarnsAndShowsAnEmptyList) {
    // Nothing listens on this port, so the first request of the dialog fails.
    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    ScriptedPrompts prompts;
    // Queued before the dialog is built, because loading, and with it the warning, already happens
    // in the constructor.
    prompts.answer(StandardButton::Ok);
    ShiftJournalDialog dialog;
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Журнал смен");
    EXPECT_TRUE(prompts.messages()[0].text.startsWith("Не удалось загрузить:\n"));
    EXPECT_TRUE(shows(dialog, "Смен пока нет"));
    EXPECT_TRUE(shows(dialog, "Выберите смену слева"));
}

// The question's answer, read in the tests' synchronous mode; none when the shift could not be
// read.
std::optional<CloseAnswer> ask_close() {
    QObject owner;
    std::optional<CloseAnswer> out;
    confirm_close_shift(&owner, nullptr, {}, [&out](CloseAnswer answer) { out = answer; });
    return out;
}

TEST_F(ShiftJournalTest, CloseConfirmationSummarisesTheOpenShift) {
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    EXPECT_EQ(ask_close(), CloseAnswer::no_shift);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Смена");
    EXPECT_EQ(prompts.messages()[0].text, "Нет открытой смены.");
    EXPECT_EQ(prompts.messages()[0].kind, "info");

    const auto open = m_server->service().shifts().open_shift();
    sale_row(open.id, "cash", "completed", "2026-03-15 12:00:00");
    for (const auto& [answer, expected] : std::vector<std::pair<StandardButton, CloseAnswer>>{
             {StandardButton::No, CloseAnswer::declined},
             {StandardButton::Yes, CloseAnswer::confirmed}}) {
        prompts.answer(answer);
        EXPECT_EQ(ask_close(), expected);
    }
    ASSERT_EQ(prompts.messages().size(), 3u);
    const MessageRequest& asked = prompts.messages()[2];
    EXPECT_EQ(asked.form, MessageRequest::Form::confirm);
    EXPECT_EQ(asked.title, "Закрытие смены");
    EXPECT_EQ(asked.confirm_text, "Закрыть смену");
    EXPECT_EQ(asked.cancel_text, "Отмена");
    const QStringList lines = asked.text.split('\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Смена №%1").arg(open.id));
    EXPECT_TRUE(lines[2].startsWith("Длительность: "));
    EXPECT_EQ(lines.mid(4, 6), (QStringList{"Продаж: 1", "Оборот: 100 ₽",
                                            "Наличные: 100 ₽", "В долг: 0 ₽",
                                            "Возвраты: 0 ₽", "Прибыль: 40 ₽"}));
    EXPECT_EQ(lines[11], "Закрыть смену?");
    // Asking never closes the shift.
    EXPECT_TRUE(m_server->service().shifts().current_shift().has_value());

    use_api("http://127.0.0.1:" + std::to_string(closed_port()));
    prompts.answer(StandardButton::Ok);
    EXPECT_EQ(ask_close(), std::nullopt);
    EXPECT_EQ(prompts.messages().back().title, "Смена");
    EXPECT_TRUE(prompts.messages().back().text.startsWith("Не удалось загрузить смену:\n"));
}

// Another workstation closed the shared shift: the cashier reads only "Нет открытой смены." and
// the till follows the server.
TEST_F(ShiftJournalTest, ClosingAShiftClosedElsewhere) {
    m_server->service().shifts().open_shift();
    MainWindow window;
    ASSERT_TRUE(window.shift()->open());
    m_server->service().shifts().close_shift();
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    window.shift()->toggle();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, "Нет открытой смены.");
    EXPECT_FALSE(window.shift()->open());
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM shifts"), 1);
}

TEST_F(ShiftJournalTest, TheTerminalsJournalButtonOpensTheJournal) {
    closed_shift();
    const auto open = m_server->service().shifts().open_shift();
    MainWindow window;
    ScriptedDialogs dialogs;
    std::optional<std::int64_t> shown;
    // The selection is read inside the callback, while the dialog exists. The cast to a reference
    // throws if the button opened some other dialog.
    dialogs.then([&shown](QDialog& dialog) {
        shown = dynamic_cast<ShiftJournalDialog&>(dialog).selected_id();
        return int(QDialog::Accepted);
    });
    click(window.findChild<QPushButton*>("shiftJournalBtn"));
    EXPECT_EQ(dialogs.titles(), std::vector<QString>{"Журнал смен"});
    // The optional stays empty if the callback never ran, so this comparison would fail then as
    // well.
    EXPECT_EQ(shown, open.id);
}

}  // namespace
}  // namespace vendello::test
