// Measures the sales, warehouse and money screens on the large shop: each is opened the way the
// cashier opens it, against the in-process server, and timed until its loads are answered and it is
// painted; the UI event loop's longest stall is recorded meanwhile.
#include <xlsxwriter.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <memory>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/money/balance_panel.h"
#include "app/money/debtors_dialog.h"
#include "app/money/expense_list_page.h"
#include "app/money/expense_table_model.h"
#include "app/money/expenses_panel.h"
#include "app/money/journal_model.h"
#include "app/money/salary_page.h"
#include "app/money/salary_table_model.h"
#include "app/startup/desktop_start.h"
#include "app/terminal/return_goods_dialog.h"
#include "app/terminal/sales_history_panel.h"
#include "app/terminal/shift_journal_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/prompts.h"
#include "app/warehouse/inventory_model.h"
#include "app/warehouse/product_import_dialog.h"
#include "app/warehouse/supply_panel.h"
#include "app/warehouse/warehouse_category_sidebar.h"
#include "app/warehouse/warehouse_inventory_view.h"
#include "app/warehouse/warehouse_panel.h"
#include "app/warehouse/warehouse_table_model.h"
#include "backend/db/sqlite_db.h"
#include "backend/http/api_server.h"
#include "backend/process/huge_pages.h"
#include "screen_timing.h"
#include "screens_board.h"
#include "screens_display.h"
#include "screens_kiosk.h"
#include "screens_menu.h"
#include "screens_offline.h"
#include "screens_orders.h"
#include "screens_reports.h"
#include "screens_settings.h"
#include "screens_tasks.h"

using namespace vendello::bench;
namespace app = vendello::app;
namespace backend = vendello::backend;

namespace {

// Any message box here is a failed load: it is written down and counts against the row.
// Confirmations (the import's "Записать товары на склад?") are answered yes.
class MessageRecorder : public app::PromptResponder {
public:
    // Filled over the whole run and looked at once, at the end of main, so a failed load on any
    // screen turns into one missed target there, with all the texts joined.
    QStringList seen;
    app::StandardButton message(QWidget*, const app::MessageRequest& request) override {
        // Only the confirm form is left out of the record; every other form counts as a failure.
        if (request.form != app::MessageRequest::Form::confirm) {
            seen << request.title + QStringLiteral(": ") + request.text;
        }
        // Recorded messages get the accepting answer too, so the screen carries on and the run
        // reaches its remaining measurements.
        return request.ok_result;
    }
    std::optional<QString> text_input(QWidget*, const app::TextRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> open_file(QWidget*, const app::FileRequest&) override {
        return std::nullopt;
    }
};

enum Phase {
    idle = kIdlePhase,
    return_open,
    return_by_number,
    sales_year,
    journal_open,
    warehouse_open,
    warehouse_search,
    warehouse_filter,
    warehouse_category,
    count_start,
    count_scan,
    supply_open,
    product_import,
    balance_open,
    balance_year,
    balance_search,
    debtors_open,
    expenses_tab,  // one phase per tab from here
};

// An old sale that can still be returned: far beyond the newest ones the dialog lists.
std::int64_t old_returnable_sale(const std::filesystem::path& database) {
    // Reads the file directly over a connection that lives only for this function, so the lookup
    // makes no API call that settle would have to wait for.
    auto db = backend::Database::open(database);
    // With a newest id of 250000 only ids below 150000 qualify, and the highest of those with
    // nothing returned is taken. A shop whose ids do not reach past 100001 yields no row and ends
    // in the failure below.
    const auto id = db.scalar_int(
        "SELECT id FROM sales WHERE status <> 'returned' AND returned_amount = 0 "
        "AND id < (SELECT max(id) FROM sales) - 100000 ORDER BY id DESC LIMIT 1");
    if (!id) {
        fail("the shop has no old sale to return");
    }
    return *id;
}

// The shift with the most sales, and how many.
std::pair<std::int64_t, std::int64_t> busiest_shift(const std::filesystem::path& database) {
    auto db = backend::Database::open(database);
    // Sales without a shift are left out, otherwise they would form a group of their own that
    // could win. The ordering uses column positions: most sales first, then the higher shift id,
    // so shifts 7 and 9 with 400 sales each give 9 and 400.
    auto rows = db.query(
        "SELECT shift_id, count(*) FROM sales WHERE shift_id IS NOT NULL GROUP BY shift_id "
        "ORDER BY 2 DESC, 1 DESC LIMIT 1");
    if (!rows.step()) {
        fail("the shop has no shift with sales");
    }
    return {rows.int64(0), rows.int64(1)};
}

// A price list of `rows` new products as a supplier would send it: ten categories of two
// levels, prices, stock and a barcode.
std::filesystem::path write_price_list(const std::filesystem::path& work, int rows) {
    const std::filesystem::path path = work / "price_list.xlsx";
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // The order here fixes the column numbers used for the product rows below; moving a title
    // means moving its cell in the second loop as well.
    const char* header[] = {"Наименование", "Артикул",      "Штрихкод", "Категория",
                            "Цена закупки", "Цена продажи", "Остаток",  "Ед. изм."};
    for (int c = 0; c < 8; ++c) {
        worksheet_write_string(sheet, 0, c, header[c], nullptr);
    }
    // Row 0 holds the titles, so i is both the sheet row and the product's number, and the last
    // product sits in row `rows`.
    for (int i = 1; i <= rows; ++i) {
        const std::string n = std::to_string(i);
        // The remainder gives 1 to 10: product 9 goes to batch 10 and product 10 to batch 1. All
        // ten batches share one parent category.
        const std::string category = "Импорт / Партия " + std::to_string(i % 10 + 1);
        worksheet_write_string(sheet, i, 0, ("Товар из прайса " + n).c_str(), nullptr);
        worksheet_write_string(sheet, i, 1, ("PRICE-" + n).c_str(), nullptr);
        // Written as a number, not as text. Adding i keeps the barcodes distinct and 13 digits
        // long, 2900000010000 for product 10000, which a double still holds exactly.
        worksheet_write_number(sheet, i, 2, 2900000000000.0 + i, nullptr);
        worksheet_write_string(sheet, i, 3, category.c_str(), nullptr);
        worksheet_write_number(sheet, i, 4, 1, nullptr);
        // Runs from 9.9 (i = 50) to 58.9 (i = 49), so the selling price stays above the purchase
        // price of 1.
        worksheet_write_number(sheet, i, 5, 9.9 + i % 50, nullptr);
        worksheet_write_number(sheet, i, 6, 3, nullptr);
        worksheet_write_string(sheet, i, 7, "шт", nullptr);
    }
    // Closing is what assembles the .xlsx on disk, and it also frees the workbook, so neither book
    // nor sheet may be used after it.
    if (workbook_close(book) != LXW_NO_ERROR) {
        fail("the price list could not be written");
    }
    return path;
}

// The account that pays for the price list's stock.
std::int64_t richest_account(const std::filesystem::path& database) {
    auto db = backend::Database::open(database);
    // At a purchase price of 1 and a stock of 3 each row costs 3, or 30000 for 10000 rows, so the
    // active account with the largest balance is chosen.
    const auto id =
        db.scalar_int("SELECT id FROM accounts WHERE is_active = 1 ORDER BY balance DESC LIMIT 1");
    if (!id) {
        fail("the shop has no account");
    }
    return *id;
}

// The client of the newest sale on credit: a few rows of the month name them.
QString newest_debtor(const std::filesystem::path& database) {
    auto db = backend::Database::open(database);
    const auto name = db.scalar_text(
        "SELECT c.name FROM sales s JOIN clients c ON c.id = s.client_id "
        "WHERE s.payment_type = 'credit' ORDER BY s.id DESC LIMIT 1");
    if (!name) {
        fail("the shop has no sale on credit");
    }
    return QString::fromStdString(*name);
}

// The balance page as the owner opens it: "Месяц", then "Год", a search over the month and the
// debtors dialog with every client who owes; then each tab of the expenses page.
void measure_money_screens(UiWatchdog& watchdog, Targets& targets, const QString& debtor) {
    {
        std::unique_ptr<app::BalancePanel> page;
        const Row open = timed(watchdog, balance_open, [&page] {
            page = std::make_unique<app::BalancePanel>(QStringLiteral("balance"),
                                                       QStringLiteral("Баланс"));
            page->resize(1360, 860);
            page->show();
            page->on_shown();
        });
        progress("balance page for the month", open.ms);
        const std::size_t month_rows = page->journal()->operations().size();
        const QString income = page->metric(QStringLiteral("ПРИХОД ЗА ПЕРИОД"));
        targets.check(open.ms < 300 && open.stall < 100 && month_rows > 0,
                      format("balance page for \"Месяц\" with its cards and journal < 300 ms: "
                             "%.0f ms",
                             open.ms) +
                          stall_text(open) + ", " + std::to_string(month_rows) + " rows, income " +
                          income.toStdString());

        const Row year =
            timed(watchdog, balance_year, [&page] { page->set_period(app::BalancePeriod::year); });
        progress("balance page for the year", year.ms);
        const QString year_income = page->metric(QStringLiteral("ПРИХОД ЗА ПЕРИОД"));
        targets.check(year.ms < 300 && year.stall < 100 && year_income != income,
                      format("balance period changed to \"Год\" < 300 ms: %.0f ms", year.ms) +
                          stall_text(year) + ", income " + year_income.toStdString());

        page->set_period(app::BalancePeriod::month);
        settle();
        // Fewer rows match than a page holds, so the whole month is searched.
        auto* search = page->findChild<QLineEdit*>(QStringLiteral("balanceSearch"));
        const Row found = timed(watchdog, balance_search, [&page, search, &debtor] {
            search->setText(debtor);
            page->apply_search();
        });
        progress("balance journal search", found.ms);
        const std::size_t found_rows = page->journal()->operations().size();
        targets.check(found.ms < 200 && found.stall < 100 && found_rows > 0,
                      "balance journal search \"" + debtor.toStdString() +
                          format("\" over the month < 200 ms: %.0f ms", found.ms) +
                          stall_text(found) + ", " + std::to_string(found_rows) + " found");
        search->clear();
        page->apply_search();
        settle();

        // The dialog is timed until it is painted with every debtor listed, then closed.
        int listed = -1;
        app::set_dialog_handler([&listed](QDialog& dialog) {
            if (auto* debtors = qobject_cast<app::DebtorsDialog*>(&dialog)) {
                debtors->resize(560, 640);
                debtors->show();
                QCoreApplication::processEvents();
                listed = debtors->list()->model()->rowCount();
            }
            return int(QDialog::Rejected);
        });
        const Row debtors = timed(watchdog, debtors_open, [&page] { page->open_debtors(); });
        app::set_dialog_handler({});
        progress("debtors dialog", debtors.ms);
        targets.check(
            debtors.ms < 300 && debtors.stall < 100 && listed > 0,
            format("debtors dialog with every client who owes < 300 ms: %.0f ms", debtors.ms) +
                stall_text(debtors) + ", " + std::to_string(listed) + " debtors");
    }
    {
        constexpr const char* kExpenseTabs[] = {"Закупки", "Заработная плата", "Аренда",
                                                "Благотворительность", "Накопительный фонд"};
        std::unique_ptr<app::ExpensesPanel> page;
        for (int tab = 0; tab < app::ExpensesPanel::tab_count; ++tab) {
            const auto which = static_cast<app::ExpensesPanel::Tab>(tab);
            const Row shown = timed(watchdog, expenses_tab + tab, [&page, which] {
                if (!page) {
                    page = std::make_unique<app::ExpensesPanel>(QStringLiteral("expenses"),
                                                                QStringLiteral("Расходы"));
                    page->resize(1360, 860);
                    page->show();
                    page->on_shown();
                } else {
                    page->set_tab(which);
                }
            });
            const auto* list = page->list(which);
            const int rows =
                list ? list->model()->rowCount() : page->salary_page()->model()->rowCount();
            const char* name = kExpenseTabs[tab];
            progress(("expenses tab " + std::to_string(tab + 1)).c_str(), shown.ms);
            targets.check(shown.ms < 200 && shown.stall < 100 && rows > 0,
                          std::string("expenses tab \"") + name +
                              format("\" < 200 ms: %.0f ms", shown.ms) + stall_text(shown) + ", " +
                              std::to_string(rows) + " rows");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // As the program itself starts.
    backend::restart_with_huge_pages(argv);
    const DesktopOptions options = parse_desktop_options(argc, argv, "vendello_screens_bench");
    const auto copy = prepare_shop_copy(options);
    QApplication qapp(argc, argv);
    app::prepare_application();
    backend::ApiServerOptions server_options;
    server_options.seed_demo = false;
    server_options.workers = 4;
    backend::ApiServer server(server_options);
    app::set_api(std::make_shared<app::ApiClient>(server.start_api_server("127.0.0.1", 0), 10, ""));
    app::settings_model().reload_and_wait();
    app::product_cache().reload_now();
    MessageRecorder messages;
    app::set_prompt_responder(&messages);
    UiWatchdog watchdog;
    watchdog.start();
    Targets targets;
    std::printf(
        "\nSales and warehouse screens on the large shop (offscreen, in-process server):\n");

    const std::int64_t old_sale = old_returnable_sale(copy);
    const auto [shift_id, shift_sales] = busiest_shift(copy);

    {
        std::unique_ptr<app::ReturnGoodsDialog> dialog;
        const Row open = timed(watchdog, return_open, [&dialog] {
            dialog = std::make_unique<app::ReturnGoodsDialog>();
            dialog->show();
        });
        progress("return dialog shown", open.ms);
        targets.check(open.ms < 300 && open.stall < 100,
                      format("return dialog open, 200 sales listed < 300 ms: %.0f ms", open.ms) +
                          format(", longest stall %.0f ms", open.stall));
        auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("returnSearch"));
        const Row found = timed(watchdog, return_by_number, [search, old_sale] {
            search->setText(QStringLiteral("#") + QString::number(old_sale));
        });
        progress("return: sale found by number", found.ms);
        // Rows of the list before the search are hidden and deleted later: only shown ones count.
        int shown_rows = 0;
        for (QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("returnSaleRow"))) {
            shown_rows += row->isVisible() ? 1 : 0;
        }
        const bool listed = shown_rows == 1;
        targets.check(listed && found.ms < 50 && found.stall < 100,
                      format("return: sale #%.0f", static_cast<double>(old_sale)) +
                          format(" found by its number < 50 ms: %.1f ms", found.ms) +
                          format(", longest stall %.0f ms", found.stall) +
                          (listed ? "" : " (the sale was not listed)"));
    }
    {
        app::SalesHistoryPanel page(QStringLiteral("sales"), QStringLiteral("Продажи"));
        page.resize(1280, 900);
        page.show();
        page.on_shown();
        settle();
        const Row year =
            timed(watchdog, sales_year, [&page] { page.choose_period(app::SalesPeriod::year); });
        progress("sales page for the year", year.ms);
        targets.check(
            year.ms < 500 && year.stall < 100 && !page.loaded_sales().empty(),
            format("sales page for \"Год\" with the year's figures < 500 ms: %.0f ms", year.ms) +
                format(", longest stall %.0f ms", year.stall) + ", " +
                std::to_string(page.loaded_sales().size()) + " sales listed");
    }
    {
        std::unique_ptr<app::ShiftJournalDialog> dialog;
        const Row open = timed(watchdog, journal_open, [&dialog] {
            dialog = std::make_unique<app::ShiftJournalDialog>();
            dialog->show();
        });
        progress("shift journal shown with details", open.ms);
        targets.check(
            open.ms < 300 && open.stall < 100,
            format("shift journal with the newest shift's details < 300 ms: %.0f ms", open.ms) +
                format(", longest stall %.0f ms", open.stall) +
                format(" (the busiest shift, #%.0f, ", static_cast<double>(shift_id)) +
                std::to_string(shift_sales) + " sales)");
    }

    {
        std::unique_ptr<app::WarehousePanel> page;
        const Row open = timed(watchdog, warehouse_open, [&page] {
            page = std::make_unique<app::WarehousePanel>(QStringLiteral("warehouse"),
                                                         QStringLiteral("Склад"));
            page->resize(1400, 900);
            page->show();
            page->on_shown();
        });
        progress("warehouse page shown", open.ms);
        const int all_rows = page->table_model()->rowCount();
        targets.check(open.ms < 800 && all_rows > 0,
                      format("warehouse page shown < 800 ms: %.0f ms", open.ms) +
                          format(", longest stall %.0f ms, ", open.stall) +
                          std::to_string(all_rows) + " products in the table");
        // The search runs after its pause; what is timed is the work after it.
        auto* search = page->findChild<QLineEdit*>(QStringLiteral("whSearch"));
        const Row found = timed(watchdog, warehouse_search, [&page, search] {
            search->setText(QStringLiteral("чай"));
            page->apply_search();
        });
        progress("warehouse search", found.ms);
        targets.check(found.ms < 100 && found.stall < 100,
                      format("warehouse search \"чай\" < 100 ms: %.0f ms", found.ms) +
                          format(", longest stall %.0f ms, ", found.stall) +
                          std::to_string(page->table_model()->rowCount()) + " found");
        auto* stock = page->findChild<QComboBox*>(QStringLiteral("whStockFilter"));
        const Row filtered = timed(watchdog, warehouse_filter, [&page, search, stock] {
            search->clear();
            page->apply_search();
            stock->setCurrentIndex(2);
        });
        progress("warehouse stock filter", filtered.ms);
        targets.check(filtered.ms < 100 && filtered.stall < 100,
                      format("warehouse filter \"Заканчивается\" < 100 ms: %.0f ms", filtered.ms) +
                          format(", longest stall %.0f ms, ", filtered.stall) +
                          std::to_string(page->table_model()->rowCount()) + " shown");
        stock->setCurrentIndex(0);
        settle();
        const QString root = page->sidebar()->model()->entry(1).key;
        const Row category =
            timed(watchdog, warehouse_category, [&page, root] { page->select_key(root); });
        progress("warehouse category chosen", category.ms);
        targets.check(category.ms < 100 && category.stall < 100,
                      format("warehouse category chosen < 100 ms: %.0f ms", category.ms) +
                          format(", longest stall %.0f ms, ", category.stall) +
                          std::to_string(page->table_model()->rowCount()) + " shown");
    }

    {
        app::WarehouseInventoryView view;
        view.resize(1300, 800);
        view.show();
        settle();
        const Row start = timed(watchdog, count_start, [&view] { view.start_session(); });
        progress("stock count started", start.ms);
        const int lines = view.model()->rowCount();
        targets.check(
            view.counting() && start.ms < 1500,
            format("stock count of %.0f lines loaded < 1.5 s: ", static_cast<double>(lines)) +
                format("%.0f ms", start.ms) + format(", longest stall %.0f ms", start.stall));
        // A scan of the last line's article: the whole count is searched.
        const QString last_sku = view.model()->index(lines - 1, 1).data().toString();
        auto* scan = view.findChild<QLineEdit*>(QStringLiteral("invScanField"));
        const Row scanned = timed(watchdog, count_scan, [scan, &last_sku] {
            scan->setText(last_sku);
            emit scan->returnPressed();
        });
        progress("stock count scan", scanned.ms);
        targets.check(scanned.ms < 100 && scanned.stall < 100,
                      format("stock count scan of the last line < 100 ms: %.0f ms", scanned.ms) +
                          format(", longest stall %.0f ms", scanned.stall));
    }

    {
        std::unique_ptr<app::SupplyPanel> page;
        const Row open = timed(watchdog, supply_open, [&page] {
            page = std::make_unique<app::SupplyPanel>(QStringLiteral("supply"),
                                                      QStringLiteral("Поставка товара"));
            page->resize(1400, 900);
            page->show();
            page->on_shown();
        });
        progress("supply page shown", open.ms);
        targets.check(
            open.ms < 300 && open.stall < 100 && !page->orders().empty(),
            format("supply page with its newest pending orders < 300 ms: %.0f ms", open.ms) +
                format(", longest stall %.0f ms, ", open.stall) +
                std::to_string(page->orders().size()) + " orders shown");
    }

    {
        constexpr int kImportRows = 10000;
        const auto price_list = write_price_list(options.work, kImportRows);
        std::vector<backend::AccountOut> accounts(1);
        accounts[0].id = richest_account(copy);
        accounts[0].name = "Счёт";
        app::ProductImportDialog dialog(accounts);
        dialog.resize(900, 700);
        dialog.show();
        settle();
        const Row imported = timed(watchdog, product_import, [&dialog, &price_list] {
            dialog.load_file(QString::fromStdString(price_list.string()));
            settle();
            dialog.start_import();
        });
        progress("product import", imported.ms);
        const bool written = dialog.imported() && dialog.imported()->created == kImportRows;
        const QStringList refused = dialog.problems();
        targets.check(written && imported.ms < 5000 && imported.stall < 100,
                      format("product import of %.0f rows from .xlsx < 5 s end to end: ",
                             static_cast<double>(kImportRows)) +
                          format("%.0f ms", imported.ms) +
                          format(", longest stall %.0f ms", imported.stall) +
                          (written ? "" : " (the file was not written)") +
                          (refused.isEmpty() ? "" : ", refused: " + refused.front().toStdString()));
    }

    std::printf("\nMoney screens on the large shop:\n");
    measure_money_screens(watchdog, targets, newest_debtor(copy));
    std::printf("\nOrders screens on the large shop:\n");
    measure_orders_screens(watchdog, targets, copy);
    measure_settings_screens(watchdog, targets, copy);
    std::printf("\nKiosk on the large shop:\n");
    measure_kiosk_screens(watchdog, targets, copy);

    std::printf("\nCafé menu on the large shop:\n");
    measure_menu_screens(watchdog, targets, copy);
    std::printf("\nCustomer display on the large shop:\n");
    measure_display_screens(watchdog, targets, copy);

    std::printf("\nTasks and preorders on the large shop:\n");
    measure_tasks_screens(watchdog, targets, copy);

    measure_board_screens(watchdog, targets, copy);

    std::printf("\nStatistics and reports on the large shop:\n");
    measure_reports_screens(watchdog, targets, copy);

    // Last: it makes this installation a workstation for its rows.
    std::printf("\nA workstation without its main PC:\n");
    measure_offline_till(watchdog, targets, copy, messages);

    if (!messages.seen.isEmpty()) {
        targets.check(false, "messages shown: " + messages.seen.join(" | ").toStdString());
    }
    std::printf("%s\n",
                targets.all_met ? "All screen targets met." : "Some screen targets missed.");
    app::set_prompt_responder(nullptr);
    app::set_api(nullptr);
    return 0;
}
