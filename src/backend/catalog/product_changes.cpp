// The product list as changes since a version its holder names: the part of CatalogService
// that lets a terminal follow the catalog without loading all of it after every sale.

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "backend/catalog/catalog_service.h"
#include "backend/db/schema.h"

namespace vendello::backend {

namespace {

// The highest change number in use: the version of the list as it is now.
std::int64_t current_version(Operation& op) {
    return op.db()
        .scalar_int(
            "SELECT max(coalesce((SELECT max(row_version) FROM products), 0), "
            "coalesce((SELECT max(version) FROM product_removals), 0))")
        .value_or(0);
}

constexpr std::size_t kEpochDigits = 16;

// "{epoch as 16 hex digits}.{version}".
std::string version_token(std::uint64_t epoch, std::int64_t version) {
    char text[kEpochDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(epoch));
    return std::string(text) + "." + std::to_string(version);
}

// The version a token names, when it was given out under this epoch and is not ahead of the
// present one; nothing otherwise.
std::optional<std::int64_t> token_version(std::string_view token, std::uint64_t epoch,
                                          std::int64_t current) {
    if (token.size() <= kEpochDigits + 1 || token[kEpochDigits] != '.') {
        return std::nullopt;
    }
    const std::string_view epoch_text = token.substr(0, kEpochDigits);
    const std::string_view version_text = token.substr(kEpochDigits + 1);
    const bool lower_hex = std::all_of(epoch_text.begin(), epoch_text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    const bool digits = std::all_of(version_text.begin(), version_text.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    if (!lower_hex || !digits) {
        return std::nullopt;
    }
    std::uint64_t given_epoch = 0;
    std::int64_t version = 0;
    const auto epoch_end = epoch_text.data() + epoch_text.size();
    const auto version_end = version_text.data() + version_text.size();
    const auto epoch_read = std::from_chars(epoch_text.data(), epoch_end, given_epoch, 16);
    const auto version_read = std::from_chars(version_text.data(), version_end, version);
    if (epoch_read.ec != std::errc() || epoch_read.ptr != epoch_end ||
        version_read.ec != std::errc() || version_read.ptr != version_end) {
        return std::nullopt;
    }
    if (given_epoch != epoch || version > current) {
        return std::nullopt;
    }
    return version;
}

}  // namespace

ProductChangeSet CatalogService::visit_product_changes(
    std::string_view since, const std::function<void(const ProductOut&)>& visit) {
    Operation op(m_core, Operation::Kind::read);
    ProductChangeSet out;
    const auto visit_whole_list = [&] {
        visit_products_in(op, std::nullopt, "", std::nullopt, std::nullopt, StockMode::all, visit);
    };
    if (!keeps_derived_data(op.db())) {
        visit_whole_list();
        return out;
    }
    // Read inside the operation: a replacement of the whole content waits for it to end.
    const std::uint64_t epoch = m_core.content_epoch();
    const std::int64_t current = current_version(op);
    out.version = version_token(epoch, current);
    const auto from = token_version(since, epoch, current);
    if (!from) {
        visit_whole_list();
        return out;
    }
    out.full = false;
    std::vector<std::int64_t> listed;
    auto rows = op.db().query(
        std::string(kProductSelect) + " WHERE p.row_version > ?" + std::string(kProductOrder),
        *from);
    visit_product_rows(rows, [&](const ProductOut& product) {
        if (product.is_active) {
            listed.push_back(product.id);
            visit(product);
        } else {
            out.removed_ids.push_back(product.id);
        }
    });
    auto removals =
        op.db().query("SELECT product_id FROM product_removals WHERE version > ?", *from);
    while (removals.step()) {
        out.removed_ids.push_back(removals.int64(0));
    }
    // A row removed and then written again under its old id is listed, not removed.
    std::sort(listed.begin(), listed.end());
    std::sort(out.removed_ids.begin(), out.removed_ids.end());
    out.removed_ids.erase(std::unique(out.removed_ids.begin(), out.removed_ids.end()),
                          out.removed_ids.end());
    std::erase_if(out.removed_ids, [&listed](std::int64_t id) {
        return std::binary_search(listed.begin(), listed.end(), id);
    });
    return out;
}

}  // namespace vendello::backend
