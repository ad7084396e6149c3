// The reports page against the real server: the opening report, the sections, a report
// replaced while it loads, counts in the company report, and saving a workbook with the totals
// in the server's order.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include "app/analytics/report_export.h"
#include "app/analytics/report_table_model.h"
#include "app/analytics/reports_panel.h"
#include "app/analytics/workbook_reader.h"
#include "app/served_app_test.h"
#include "app/ui/interval_date_edit.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class ReportsPanelTest : public ServedAppTest {
protected:
    std::unique_ptr<ReportsPanel> panel() {
        auto out =
            std::make_unique<ReportsPanel>(QStringLiteral("reports"), QStringLiteral("Отчеты"));
        out->resize(1360, 860);
        return out;
    }
    static QString title_of(const ReportsPanel& page) {
        return page.findChild<QLabel*>(QStringLiteral("reportTitle"))->text();
    }
    static QString cell(const ReportsPanel& page, int row, int column) {
        const auto* model = page.model();
        return model->data(model->index(row, column), Qt::DisplayRole).toString();
    }
};

TEST_F(ReportsPanelTest, OpensOnTheFinanceArticlesForTheLastMonth) {
    auto page = panel();
    EXPECT_EQ(title_of(*page), QStringLiteral("Отчёт по статьям приходов и расходов"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(page->findChild<IntervalDateEdit*>(QStringLiteral("reportDateFrom"))->date(),
              today.addMonths(-1));
    EXPECT_EQ(page->findChild<IntervalDateEdit*>(QStringLiteral("reportDateTo"))->date(), today);
    const auto* active = page->findChild<QPushButton*>(QStringLiteral("reportSec_finance"));
    EXPECT_EQ(active->property("active").toString(), QStringLiteral("true"));
    EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("reportCombo"))->count(), 5);
}

TEST_F(ReportsPanelTest, SectionsFillTheChooserAndLoadTheirFirstReport) {
    auto page = panel();
    auto* combo = page->findChild<QComboBox*>(QStringLiteral("reportCombo"));
    const struct {
        const char* section;
        int reports;
        const char* title;
    } cases[] = {{"all", 13, "Сводный отчёт по компании"},
                 {"warehouse", 1, "Остатки на складе"},
                 {"kiz", 1, "Проданные коды маркировки"},
                 {"goods", 1, "Отчёт по товарам"}};
    for (const auto& c : cases) {
        page->findChild<QPushButton*>(QStringLiteral("reportSec_%1").arg(c.section))->click();
        EXPECT_EQ(combo->count(), c.reports) << c.section;
        EXPECT_EQ(title_of(*page), QString::fromUtf8(c.title)) << c.section;
        EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("reportSec_finance"))
                      ->property("active")
                      .toString(),
                  QStringLiteral("false"));
    }
}

TEST_F(ReportsPanelTest, CompanyReportShowsCountsAsCountsAndMoneyWithItsSign) {
    service().money().create_account({"Касса", "cash", 1'234'567});
    auto page = panel();
    page->findChild<QPushButton*>(QStringLiteral("reportSec_general"))->click();
    ASSERT_EQ(page->model()->rowCount(), 13);
    EXPECT_EQ(cell(*page, 2, 0), QStringLiteral("Количество продаж"));
    EXPECT_EQ(cell(*page, 2, 1), QStringLiteral("0"));
    EXPECT_EQ(cell(*page, 0, 1), QStringLiteral("—"));  // no revenue
    EXPECT_EQ(cell(*page, 4, 0), QStringLiteral("Приходы по операциям"));
    EXPECT_EQ(cell(*page, 4, 1), QStringLiteral("1 234 567 ₽"));
}

TEST_F(ReportsPanelTest, ReversedDatesAreSwappedBeforeTheLoad) {
    auto page = panel();
    auto* from = page->findChild<IntervalDateEdit*>(QStringLiteral("reportDateFrom"));
    auto* to = page->findChild<IntervalDateEdit*>(QStringLiteral("reportDateTo"));
    const QDate today = QDate::currentDate();
    from->setDate(today);
    to->setDate(today.addDays(-10));
    page->refresh();
    EXPECT_EQ(from->date(), today.addDays(-10));
    EXPECT_EQ(to->date(), today);
    EXPECT_EQ(page->model()->report()->period,
              (today.addDays(-10).toString("dd.MM.yyyy") + " — " + today.toString("dd.MM.yyyy"))
                  .toStdString());
}

TEST_F(ReportsPanelTest, TypedDatesReloadOnceAfterThePause) {
    auto page = panel();
    QSignalSpy loads(page.get(), &ReportsPanel::report_loaded);
    auto* from = page->findChild<IntervalDateEdit*>(QStringLiteral("reportDateFrom"));
    for (int day = 1; day <= 5; ++day) {
        from->setDate(QDate::currentDate().addDays(-day));
    }
    EXPECT_EQ(loads.count(), 0);
    ASSERT_TRUE(wait_until([&] { return loads.count() > 0; }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(loads.count(), 1);
}

TEST_F(ReportsPanelTest, AReportChosenDuringALoadReplacesIt) {
    auto page = panel();
    QSignalSpy loads(page.get(), &ReportsPanel::report_loaded);
    HeldAnswers held;
    call_runner().set_synchronous(false);
    hold_answers(held);
    page->refresh();  // the finance articles again
    ASSERT_TRUE(held.waiting(1));
    auto* combo = page->findChild<QComboBox*>(QStringLiteral("reportCombo"));
    combo->setCurrentIndex(combo->findData(QStringLiteral("finance_sales_profit")));
    ASSERT_TRUE(held.waiting(2));
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("reportDownloadBtn"))->isEnabled());
    held.open();
    EXPECT_TRUE(wait_until([&] { return call_runner().calls_out() == 0; }));
    call_runner().set_synchronous(true);
    ASSERT_EQ(loads.count(), 1);
    EXPECT_EQ(loads.at(0).at(0).toString(), QStringLiteral("finance_sales_profit"));
    EXPECT_EQ(title_of(*page), QStringLiteral("Прибыль от продаж"));
    EXPECT_FALSE(page->loading());
}

TEST_F(ReportsPanelTest, SavingAsksForTheFileAndAddsTheSuffix) {
    QTemporaryDir dir;
    auto page = panel();
    ScriptedPrompts prompts;
    prompts.answer_file(dir.filePath(QStringLiteral("итоги/май")));
    prompts.answer(StandardButton::Ok);
    QSignalSpy saved(page.get(), &ReportsPanel::report_saved);
    page->findChild<QPushButton*>(QStringLiteral("reportDownloadBtn"))->click();
    ASSERT_EQ(prompts.save_requests().size(), 1u);
    const FileRequest& asked = prompts.save_requests()[0];
    EXPECT_EQ(asked.title, QStringLiteral("Сохранить отчёт в Excel"));
    EXPECT_EQ(asked.filter, QStringLiteral("Excel (*.xlsx)"));
    EXPECT_EQ(asked.default_suffix, QStringLiteral("xlsx"));
    EXPECT_EQ(asked.start, QDir(downloads_folder())
                               .filePath(QStringLiteral("report_finance_articles_%1.xlsx")
                                             .arg(QDate::currentDate().toString(Qt::ISODate))));
    const QString expected = dir.filePath(QStringLiteral("итоги/май.xlsx"));
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), expected);
    EXPECT_TRUE(QFileInfo(expected).size() > 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Файл сохранён:\n%1").arg(expected));
}

TEST_F(ReportsPanelTest, TotalsKeepTheOrderTheServerListsThem) {
    if (!have_openpyxl()) {
        GTEST_SKIP() << "python3-openpyxl is not installed for /usr/bin/python3";
    }
    QTemporaryDir dir;
    auto page = panel();
    ASSERT_TRUE(page->model()->report());
    std::vector<std::string> keys;
    for (const auto& [key, value] : page->model()->report()->summary.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> served{"income", "expense", "balance", "money_columns"};
    EXPECT_EQ(keys, served);

    ScriptedPrompts prompts;
    prompts.answer_file(dir.filePath(QStringLiteral("статьи.xlsx")));
    prompts.answer(StandardButton::Ok);
    page->findChild<QPushButton*>(QStringLiteral("reportDownloadBtn"))->click();
    const nlohmann::json book = read_workbook(dir.filePath(QStringLiteral("статьи.xlsx")));
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[1]["name"], "Итоги");
    std::vector<std::string> written;
    for (std::size_t row = 3; row < book[1]["rows"].size(); ++row) {
        written.push_back(book[1]["rows"][row][0]["value"]);
    }
    EXPECT_EQ(written, served);
}

TEST_F(ReportsPanelTest, SuffixRuleTable) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/t/a"), QStringLiteral("/t/a.xlsx")},
        {QStringLiteral("/t/a.XLSX"), QStringLiteral("/t/a.XLSX")},
        {QStringLiteral("/t/a.xls"), QStringLiteral("/t/a.xls.xlsx")},
    };
    for (const auto& [typed, path] : cases) {
        EXPECT_EQ(with_xlsx_suffix(typed), path);
    }
}

}  // namespace
}  // namespace vendello::test
