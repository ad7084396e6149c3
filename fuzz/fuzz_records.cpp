// Every request record of the API, read the way the HTTP frame reads it: the first byte picks
// the record and whether it arrives as a JSON body or as a query string, the rest is the text.
// Any input must end in a record or in a ValidationError; an accepted record must read back
// unchanged from what it writes, and both writers (tree and direct text) must agree.

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "backend/http/http_frame.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/data_transfer_records.h"
#include "backend/wire/expense_records.h"
#include "backend/wire/kiosk_records.h"
#include "backend/wire/kit_records.h"
#include "backend/wire/menu_records.h"
#include "backend/wire/money_records.h"
#include "backend/wire/records.h"
#include "backend/wire/return_records.h"
#include "backend/wire/sales_records.h"
#include "backend/wire/shift_records.h"
#include "backend/wire/stats_records.h"
#include "backend/wire/supply_records.h"
#include "backend/wire/task_records.h"
#include "fuzz_support.h"

namespace {

using namespace vendello::backend;
using vendello::fuzz::expect;

// The 422 answer lists at least one problem, each located under the part that was read.
void check_refusal(const ValidationError& error, const char* location) {
    expect(!error.issues().empty(), "a ValidationError without issues");
    const ordered_json detail = error.detail();
    expect(detail.size() == error.issues().size(), "detail lost issues");
    for (const auto& issue : detail) {
        expect(issue["loc"].is_array() && !issue["loc"].empty() && issue["loc"][0] == location,
               "an issue located outside " + std::string(location) + ": " + issue.dump());
        expect(issue["msg"].is_string() && !issue["msg"].get<std::string>().empty(),
               "an issue without a message");
    }
    detail.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// What the record writes is accepted again and writes the same.
template <class R>
void check_round_trip(const R& record, const char* location) {
    const auto dump = [](const ordered_json& value) {
        return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    };
    const std::string first = dump(write_record(record));
    const std::string text = write_record_text(record);
    expect(text == first, "the text writer differs from the tree writer: " + first + " vs " + text);
    R again{};
    try {
        again = parse_record<R>(json::parse(first), location);
    } catch (const ValidationError& e) {
        vendello::fuzz::fail("an accepted record is refused when read back: " + first + " -> " +
                             dump(e.detail()));
    }
    const std::string second = dump(write_record(again));
    expect(first == second, "a record changed when read back: " + first + " -> " + second);
}

template <class R>
void read_body(const std::string& text) {
    httplib::Request raw;
    raw.body = text;
    const ApiRequest request(raw, {});
    R record{};
    try {
        record = request.body<R>();
    } catch (const ValidationError& e) {
        check_refusal(e, "body");
        return;
    }
    check_round_trip(record, "body");
}

template <class R>
void read_query(const std::string& text) {
    httplib::Request raw;
    httplib::detail::parse_query_text(text, raw.params);
    const ApiRequest request(raw, {});
    R record{};
    try {
        record = request.query<R>();
    } catch (const ValidationError& e) {
        check_refusal(e, "query");
        return;
    }
    check_round_trip(record, "query");
}

using Reader = void (*)(const std::string&);

// Bodies first, then queries; the item records are read on their own as well, so the fuzzer
// reaches their checks without building the enclosing record first.
constexpr Reader kReaders[] = {
    // catalog
    read_body<CategoryCreate>,
    read_body<CategoryUpdate>,
    read_body<ProductCreate>,
    read_body<ProductUpdate>,
    read_body<ProductMove>,
    read_body<ProductImport>,
    read_body<StockAdjust>,
    // kits and inventory
    read_body<KitItemIn>,
    read_body<KitCreate>,
    read_body<KitUpdate>,
    read_body<InventoryLineIn>,
    read_body<InventoryApplyIn>,
    // money
    read_body<ClientCreate>,
    read_body<AccountCreate>,
    read_body<AccountAdjust>,
    read_body<AccountTransfer>,
    // sales and returns
    read_body<SaleItemIn>,
    read_body<SaleCreate>,
    read_body<ReturnItemIn>,
    read_body<ReturnCreate>,
    read_body<DebtPaymentCreate>,
    // menu and kiosk
    read_body<MenuIngredientIn>,
    read_body<MenuDishCreate>,
    read_body<MenuDishUpdate>,
    read_body<KioskOrderItemIn>,
    read_body<KioskOrderCreate>,
    read_body<KioskOrderStatusUpdate>,
    read_body<KioskAccountCreate>,
    // supplies
    read_body<SupplierCreate>,
    read_body<SupplierUpdate>,
    read_body<SupplyCreate>,
    // tasks and preorders
    read_body<TaskCreate>,
    read_body<TaskUpdate>,
    read_body<TaskSellIn>,
    read_body<PreorderCreate>,
    read_body<PreorderUpdate>,
    // expenses and staff
    read_body<ExpenseCreate>,
    read_body<RentPayIn>,
    read_body<SalaryPayIn>,
    read_body<EmployeeCreate>,
    read_body<EmployeeUpdate>,
    read_body<SalaryFineCreate>,
    // queries
    read_query<ClientListQuery>,
    read_query<DataPathQuery>,
    read_query<ExpenseQuery>,
    read_query<OperationListQuery>,
    read_query<SalaryPaymentsQuery>,
    read_query<SaleListQuery>,
    read_query<ShiftListQuery>,
    read_query<StatsDashboardQuery>,
    read_query<SupplierQuery>,
    read_query<SupplyQuery>,
    read_query<TaskListQuery>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Reader reader = kReaders[data[0] % std::size(kReaders)];
    reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
