#pragma once

// The last whole product list a workstation had, kept in a file beside till.json so that the
// till can open and sell from it when the main PC does not answer at start-up. Written whole
// through a temporary file and a rename, off the UI thread, after every load and change list.

#include <QDateTime>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/api/product_cache.h"
#include "backend/wire/catalog_records.h"

namespace vendello::app {

struct CatalogSnapshot {
    // In the window's order, as the cache holds them.
    std::vector<Product> products;
    std::vector<backend::CategoryOut> categories;
    // The server's token for the list: the first reload asks only for what changed since.
    std::string version;
    QDateTime saved_at;
};

// catalog.json beside till.json.
std::filesystem::path catalog_snapshot_path();

// Errors propagate; a failed write leaves the file that was there.
void save_catalog_snapshot(const CatalogSnapshot& snapshot,
                           const std::filesystem::path& path = catalog_snapshot_path());
// Nothing when the file is missing or unreadable.
std::optional<CatalogSnapshot> load_catalog_snapshot(
    const std::filesystem::path& path = catalog_snapshot_path());

// "Каталог от 03.01 14:05": how old the list the till sells from is.
QString catalog_age_text(const QDateTime& saved_at);

}  // namespace vendello::app
