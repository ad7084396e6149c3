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

}  // namespace vendello::backend
