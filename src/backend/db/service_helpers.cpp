#include "backend/db/service_helpers.h"

namespace vendello::backend {

bool stored_flag(const Statement& row, std::string_view column) {
    return stored_flag(row, row.column_index(column));
}

bool stored_flag(const Statement& row, int index) {
    return !row.is_null(index) && row.int64(index) != 0;
}

std::int64_t write_journal(Operation& op, const JournalEntry& entry) {
    op.db().run(
        "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        entry.account_id, entry.kind, entry.title, entry.detail, entry.amount,
        entry.created_at.empty() ? op.clock().local_now() : entry.created_at);
    return op.db().last_insert_id();
}

WarehouseStats read_warehouse_totals(Operation& op) {
    auto row = op.db().query(R"sql(
SELECT COUNT(*),
       COALESCE(SUM(purchase_price * stock), 0),
       COALESCE(SUM((sale_price - purchase_price) * stock), 0),
       COALESCE(SUM(stock > 0 AND stock <= ?), 0),
       COALESCE(SUM(is_service = 0 AND stock <= 0), 0)
FROM products WHERE is_active = 1
)sql",
                             kLowStockLimit);
    row.step();
    WarehouseStats out;
    out.products_count = row.int64(0);
    out.warehouse_value = row.real(1);
    out.expected_profit = row.real(2);
    out.low_stock = row.int64(3);
    out.out_of_stock = row.int64(4);
    return out;
}

}  // namespace vendello::backend
