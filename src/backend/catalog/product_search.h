#pragma once

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "backend/db/sqlite_db.h"

namespace vendello::backend {

// The case-folded name, article and barcode of every product, held in memory so that a
// substring search scans a few megabytes instead of folding three columns of every row.
class ProductSearchIndex {
public:
    // Ids, ascending, of the products whose name, article or barcode contains `needle` as
    // typed, letter case ignored in every alphabet (what LIKE finds for text without
    // wildcards).
    // `version` is the catalog's version read before `db`'s snapshot began: the texts are
    // read again from `db` when they are older than that.
    std::vector<std::int64_t> find(Database& db, std::uint64_t version, std::string_view needle);

private:
    void rebuild(Database& db, std::uint64_t version);
    std::vector<std::int64_t> scan(std::string_view folded) const;

    std::shared_mutex m_mutex;
    std::uint64_t m_version = 0;
    // Each product's folded texts, each followed by a NUL, one product after another.
    std::string m_text;
    std::vector<std::size_t> m_starts;
    std::vector<std::int64_t> m_ids;
};

}  // namespace vendello::backend
