#include "backend/db/schema.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/db/schema_scripts.h"

namespace vendello::backend {

namespace {

using namespace schema_scripts;

// A new file, whole: the texts the steps below bring to older files, in the order of the steps.
constexpr auto kCurrentSchema = std::to_array<std::string_view>(
    {kBaseSchema, kReturnsScript, kKitItemsScript, kChildLookupIndexes, kGroupLookupIndexes,
     kProductChangeScript, kAccountFlowScript, kSaleRequestsScript, kSalePeriodSumsIndex,
     kSupplyStatusIndex, kMoneyReadIndexes, kOrderPageIndexes});

// A column to add when its table lacks it: the name and the rest of its definition.
struct ColumnAddition {
    std::string_view name;
    std::string_view definition;
};

// Adds the missing columns of one table, in the given order. Table names and definitions are
// fixed texts of this file, never outside input. Returns the names that were added.
std::vector<std::string_view> add_missing_columns(Database& db, std::string_view table,
                                                  std::initializer_list<ColumnAddition> columns) {
    const std::vector<std::string> existing = db.table_columns(table);
    std::vector<std::string_view> added;
    for (const ColumnAddition& column : columns) {
        if (std::find(existing.begin(), existing.end(), column.name) != existing.end()) {
            continue;
        }
        std::string sql = "ALTER TABLE ";
        sql.append(table).append(" ADD COLUMN ").append(column.name);
        sql.append(" ").append(column.definition);
        db.exec(sql);
        added.push_back(column.name);
    }
    return added;
}

constexpr std::array<std::string_view, 4> kProductChangeTriggers = {
    "products_listed_insert", "products_listed_update", "products_listed_delete",
    "categories_renamed"};
constexpr std::array<std::string_view, 3> kAccountFlowTriggers = {
    "operations_flow_insert", "operations_flow_update", "operations_flow_delete"};

template <std::size_t N>
bool has_triggers(Database& db, const std::array<std::string_view, N>& names) {
    for (const std::string_view name : names) {
        if (!db.scalar_int("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?",
                           name)) {
            return false;
        }
    }
    return true;
}

bool was_added(const std::vector<std::string_view>& added, std::string_view name) {
    return std::find(added.begin(), added.end(), name) != added.end();
}

// Tasks written before the price column carried their price only as text in `cost`.
void backfill_task_prices(Database& db) {
    struct Found {
        std::int64_t id;
        double price;
    };
    std::vector<Found> found;
    {
        auto st = db.query(
            "SELECT id, cost FROM tasks "
            "WHERE (sale_price IS NULL OR sale_price <= 0) AND cost IS NOT NULL");
        while (st.step()) {
            const double price = parse_task_cost(st.text(1));
            if (price > 0) {
                found.push_back({st.int64(0), price});
            }
        }
    }
    for (const Found& task : found) {
        db.run("UPDATE tasks SET sale_price = ? WHERE id = ?", task.price, task.id);
    }
}

// The steps that bring an older file to the current schema, in the order they were made: a file
// of version n has been through the first n. A file from before the versions may be of any
// shape in between, so each step also finds for itself, from the columns and tables, what the
// file already has, and does only the rest.
using MigrationStep = void (*)(Database&);

// The triggers that keep sale_day_lines beside the new line's own: each deleted line and each
// change to the returns takes what the line's row held of that sale away before it and adds it
// back after it.
std::string sale_day_lines_triggers() {
    struct Change {
        std::string_view name;
        std::string_view event;
        std::string_view row;  // NEW or OLD
        bool line;             // on sale_items rather than return_items
    };
    constexpr Change kChanges[] = {{"line_delete", "DELETE ON sale_items", "OLD", true},
                                   {"return_insert", "INSERT ON return_items", "NEW", false},
                                   {"return_delete", "DELETE ON return_items", "OLD", false}};
    const auto replaced = [](std::string text, std::string_view key, const std::string& value) {
        for (auto at = text.find(key); at != std::string::npos;
             at = text.find(key, at + value.size())) {
            text.replace(at, key.size(), value);
        }
        return text;
    };
    std::string script;
    for (const Change& change : kChanges) {
        const std::string row(change.row);
        const std::string line =
            change.line ? "" : "(SELECT %s FROM sale_items WHERE id = " + row + ".sale_item_id)";
        const auto column = [&](const std::string& expression, const std::string& name) {
            if (change.line) {
                return expression;
            }
            std::string picked = line;
            picked.replace(picked.find("%s"), 2, name);
            return picked;
        };
        std::string step(kSaleDayLinesStep);
        step = replaced(step, "$SALE", column(row + ".sale_id", "sale_id"));
        step = replaced(step, "$PRODUCT",
                        column("COALESCE(" + row + ".product_id, 0)", "COALESCE(product_id, 0)"));
        step = replaced(step, "$NAME",
                        column("trim(" + row + ".name, char(32, 9, 13, 10))",
                               "trim(name, char(32, 9, 13, 10))"));
        for (const bool before : {true, false}) {
            script += "CREATE TRIGGER IF NOT EXISTS sale_day_lines_";
            script.append(change.name).append(before ? "_before " : "_after ");
            script.append(before ? "BEFORE " : "AFTER ").append(change.event);
            script += "\nBEGIN" + replaced(step, "$SIGN", before ? "-1" : "1") + "END;\n";
        }
    }
    return script;
}

void keep_sale_day_lines(Database& db) {
    db.exec(kSaleDayLinesScript);
    db.exec(kSaleDayLinesInsertTrigger);
    db.exec(sale_day_lines_triggers());
}

}  // namespace

void refill_sale_day_lines(Database& db) {
    keep_sale_day_lines(db);
    db.exec(kSaleDayLinesFill);
}

namespace {

constexpr std::array<MigrationStep, kSchemaVersion> kSteps = {
    // 1. Added this way, payment_type carries no check.
    [](Database& db) {
        add_missing_columns(db, "sales", {{"payment_type", "TEXT NOT NULL DEFAULT 'cash'"}});
    },
    // 2.
    [](Database& db) {
        add_missing_columns(db, "sales", {{"paid_amount", "REAL NOT NULL DEFAULT 0"}});
    },
    // 3.
    [](Database& db) {
        add_missing_columns(db, "sales", {{"returned_amount", "REAL NOT NULL DEFAULT 0"}});
    },
    // 4.
    [](Database& db) { db.exec(kReturnsScript); },
    // 5.
    [](Database& db) {
        add_missing_columns(db, "expenses",
                            {{"note", "TEXT"}, {"account_id", "INTEGER REFERENCES accounts(id)"}});
    },
    // 6.
    [](Database& db) {
        add_missing_columns(db, "employees", {{"position", "TEXT NOT NULL DEFAULT 'Сотрудник'"}});
    },
    // 7. SQLite cannot add a column whose default is the current time, so it is added empty and
    // filled once.
    [](Database& db) {
        const auto added = add_missing_columns(db, "suppliers",
                                               {{"contact_name", "TEXT"},
                                                {"phone", "TEXT"},
                                                {"email", "TEXT"},
                                                {"note", "TEXT"},
                                                {"created_at", "TEXT"}});
        if (was_added(added, "created_at")) {
            db.exec("UPDATE suppliers SET created_at = CURRENT_TIMESTAMP WHERE created_at IS NULL");
        }
    },
    // 8.
    [](Database& db) {
        add_missing_columns(db, "supply_orders",
                            {{"category_id", "INTEGER REFERENCES categories(id)"},
                             {"product_id", "INTEGER REFERENCES products(id)"},
                             {"sale_price", "REAL NOT NULL DEFAULT 0"},
                             {"account_id", "INTEGER REFERENCES accounts(id)"}});
    },
    // 9.
    [](Database& db) {
        add_missing_columns(db, "products", {{"is_kit", "INTEGER NOT NULL DEFAULT 0"}});
    },
    // 10.
    [](Database& db) { db.exec(kKitItemsScript); },
    // 11.
    [](Database& db) {
        add_missing_columns(db, "tasks",
                            {{"sale_price", "REAL NOT NULL DEFAULT 0"},
                             {"completed_at", "TEXT"},
                             {"sold_at", "TEXT"},
                             {"sold_sale_id", "INTEGER REFERENCES sales(id)"}});
    },
    // 12.
    backfill_task_prices,
    // 13. Goods can never be below zero; services carry no real stock and keep theirs.
    [](Database& db) {
        db.exec(
            "UPDATE products SET stock = 0, updated_at = CURRENT_TIMESTAMP "
            "WHERE is_service = 0 AND stock < 0");
    },
    // 14.
    [](Database& db) { db.exec(kChildLookupIndexes); },
    // 15. A file from an earlier build may hold the category index with is_active as a second
    // column, which misleads the planner; it is made again on category_id alone.
    [](Database& db) {
        if (db.scalar_int("SELECT COUNT(*) FROM pragma_index_info('idx_products_category')")
                .value_or(0) > 1) {
            db.exec("DROP INDEX idx_products_category");
        }
        db.exec(kGroupLookupIndexes);
    },
    // 16. Every product already there counts as unchanged since 0.
    [](Database& db) {
        add_missing_columns(db, "products", {{"row_version", "INTEGER NOT NULL DEFAULT 0"}});
        db.exec(kProductChangeScript);
    },
    // 17. Filled from the journal as it stands whenever the triggers that keep the totals were
    // not all in place.
    [](Database& db) {
        if (!has_triggers(db, kAccountFlowTriggers)) {
            db.exec("DROP TABLE IF EXISTS account_flows");
            db.exec(kAccountFlowScript);
            db.exec(kAccountFlowFill);
        }
    },
    // 18.
    [](Database& db) { db.exec(kSaleRequestsScript); },
    // 19.
    [](Database& db) { db.exec(kSalePeriodSumsIndex); },
    // 20.
    [](Database& db) { db.exec(kSupplyStatusIndex); },
    // 21. A new file stamps local time from the start and needs no such step.
    [](Database& db) { db.exec(kLocalClockScript); },
    // 22.
    [](Database& db) {
        add_missing_columns(db, "sale_requests", {{"fingerprint", "TEXT"}});
    },
    // 23.
    refill_sale_day_lines,
    // 24.
    [](Database& db) { db.exec(kMoneyReadIndexes); },
    // 25. A sale's created_at is the moment it was made; a sale that a workstation kept while the
    // main PC was unreachable also records when the main PC stored it.
    [](Database& db) { add_missing_columns(db, "sales", {{"stored_at", "TEXT"}}); },
    // 26.
    [](Database& db) { db.exec(kOrderPageIndexes); },
};
static_assert(std::find(kSteps.begin(), kSteps.end(), nullptr) == kSteps.end(),
              "every version up to kSchemaVersion has its step");

}  // namespace

double parse_task_cost(std::string_view cost) {
    std::string number;
    for (const char c : cost) {
        if (c >= '0' && c <= '9') {
            number.push_back(c);
        } else if (c == '.' || c == ',') {
            number.push_back('.');
        }
    }
    if (number.empty() || std::count(number.begin(), number.end(), '.') > 1) {
        return 0;
    }
    // from_chars ignores the process locale, which the desktop side may change.
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size()) {
        return 0;
    }
    return value;
}

void prepare_schema(Database& db) {
    const std::int64_t version = db.scalar_int("PRAGMA user_version").value_or(0);
    if (version == kSchemaVersion) {
        return;
    }
    if (version < 0 || version > kSchemaVersion) {
        throw std::runtime_error("Файл базы данных записан другой версией Vendello (версия схемы " +
                                 std::to_string(version) + ", эта программа знает версии до " +
                                 std::to_string(kSchemaVersion) +
                                 "). Обновите программу; файл оставлен без изменений.");
    }
    if (version == 0 && db.table_names().empty()) {
        for (const std::string_view script : kCurrentSchema) {
            db.exec(script);
        }
        keep_sale_day_lines(db);
    } else {
        // Only a file from before the versions can lack a table that no step makes.
        if (version == 0) {
            db.exec(kBaseSchema);
        }
        for (auto step = kSteps.begin() + version; step != kSteps.end(); ++step) {
            (*step)(db);
        }
    }
    db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
}

bool keeps_derived_data(Database& db) {
    return has_triggers(db, kProductChangeTriggers) && has_triggers(db, kAccountFlowTriggers) &&
           db.scalar_int(
               "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
               "AND name IN ('product_removals', 'account_flows')) "
               "+ (SELECT COUNT(*) FROM pragma_table_info('products') "
               "WHERE name = 'row_version')") == 3;
}

}  // namespace vendello::backend
