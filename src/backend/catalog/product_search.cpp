#include "backend/catalog/product_search.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "backend/db/text_fold.h"

namespace vendello::backend {

std::vector<std::int64_t> ProductSearchIndex::find(Database& db, std::uint64_t version,
                                                   std::string_view needle) {
    const std::string folded = fold_case(needle);
    {
        std::shared_lock lock(m_mutex);
        if (m_version >= version) {
            return scan(folded);
        }
    }
    std::unique_lock lock(m_mutex);
    if (m_version < version) {
        rebuild(db, version);
    }
    return scan(folded);
}

void ProductSearchIndex::rebuild(Database& db, std::uint64_t version) {
    std::string text;
    std::vector<std::size_t> starts;
    std::vector<std::int64_t> ids;
    text.reserve(m_text.size());
    starts.reserve(m_starts.size());
    ids.reserve(m_ids.size());
    auto rows = db.prepare("SELECT id, name, sku, COALESCE(barcode, '') FROM products ORDER BY id");
    while (rows.step()) {
        ids.push_back(rows.int64(0));
        starts.push_back(text.size());
        for (int column = 1; column <= 3; ++column) {
            text += fold_case(rows.text(column));
            text += '\0';
        }
    }
    m_text = std::move(text);
    m_starts = std::move(starts);
    m_ids = std::move(ids);
    m_version = version;
}

std::vector<std::int64_t> ProductSearchIndex::scan(std::string_view folded) const {
    std::vector<std::int64_t> found;
    // A NUL cannot occur inside a stored text, so such a needle matches nothing.
    if (folded.find('\0') != std::string_view::npos) {
        return found;
    }
    if (folded.empty()) {
        return m_ids;
    }
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    const char* from = begin;
    while (from < end) {
        const void* hit =
            ::memmem(from, static_cast<std::size_t>(end - from), folded.data(), folded.size());
        if (!hit) {
            break;
        }
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
        // The product whose texts hold the match; the search goes on after its texts.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
        const auto index = static_cast<std::size_t>(next - m_starts.begin()) - 1;
        found.push_back(m_ids[index]);
        from = next == m_starts.end() ? end : begin + *next;
    }
    return found;
}

}  // namespace vendello::backend
