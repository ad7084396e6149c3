#pragma once

// The large shop's preorders: a few hundred in every status, spread over its year. A shop made
// before they were generated has none; the generator and the screens bench add them then.

#include "backend/db/sqlite_db.h"

namespace vendello::bench {

inline constexpr int kShopPreorders = 400;

// Adds the preorders when the shop has none; true when it did.
inline bool add_preorders_if_none(backend::Database& db) {
    if (db.scalar_int("SELECT COUNT(*) FROM preorders").value_or(0) > 0) {
        return false;
    }
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO preorders (title, status, client_name, client_phone, product_text, total, "
        "prepaid, paid, issue_date, created_at) "
        "SELECT 'Предзаказ ' || i, "
        "CASE i % 4 WHEN 0 THEN 'new' WHEN 1 THEN 'confirmed' WHEN 2 THEN 'issued' "
        "ELSE 'cancelled' END, "
        "'Клиент ' || (i % 97), '+7 900 ' || printf('%07d', i), 'Товар под заказ №' || i, "
        "(i % 50 + 1) * 500, (i % 5) * 200, (i % 5) * 200, "
        "strftime('%d.%m.%Y', '2026-12-15', '+' || (i % 30) || ' days'), "
        "datetime('2026-12-15 18:00:00', '-' || (i * 21) || ' hours') FROM n",
        kShopPreorders);
    return true;
}

}  // namespace vendello::bench
