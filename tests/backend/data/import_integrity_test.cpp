// Importing a SQLite file whose pages are damaged: refused before the working database or its
// safety copy is touched, while the same file undamaged imports.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/schema.h"
#include "backend/db/sqlite_db.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;
namespace fs = std::filesystem;

namespace {

class ImportIntegrityTest : public test::ServiceTest {
protected:
    ImportIntegrityTest() {
        Database db = open_db();
        db.run("INSERT INTO settings (key, value) VALUES ('marker', 'рабочая')");
    }

    // A small shop file in rollback mode (so the pages are in the file itself); answers the
    // offset of the products table's first page.
    std::int64_t make_source(const fs::path& path) {
        Database db = connect(path);
        db.exec("PRAGMA journal_mode = DELETE");
        db.exec(
            "CREATE TABLE settings (key TEXT, value TEXT);"
            "CREATE TABLE categories (id INTEGER PRIMARY KEY, name TEXT);"
            "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT);"
            "CREATE TABLE sales (id INTEGER PRIMARY KEY, total REAL);"
            "CREATE TABLE products (id INTEGER PRIMARY KEY, sku TEXT, name TEXT);"
            "INSERT INTO settings VALUES ('marker', 'импорт');"
            "INSERT INTO products (sku, name) VALUES ('A-1', 'Товар');");
        // Marked as written by this program's version: the import has nothing to bring up to date.
        db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        const auto page =
            db.scalar_int("SELECT rootpage FROM sqlite_master WHERE name = 'products'");
        const auto page_size = db.scalar_int("PRAGMA page_size");
        return (*page - 1) * *page_size;
    }

    std::optional<std::string> working_marker() {
        Database db = open_db();
        return db.scalar_text("SELECT value FROM settings WHERE key = 'marker'");
    }

    int safety_copies() {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir())) {
            count += entry.path().filename().string().starts_with("vendello.before_import_");
        }
        return count;
    }
};

}  // namespace

// The same file with and without the damage, so the refusal is down to the damage alone.
TEST_F(ImportIntegrityTest, TheUndamagedFileImports) {
    const fs::path source = dir() / "intact.db";
    make_source(source);
    service().data_transfer().import_database(source.string());
    EXPECT_EQ(safety_copies(), 1);
    EXPECT_EQ(working_marker(), "импорт");
}

TEST_F(ImportIntegrityTest, DamagedPagesAreRefusedBeforeAnythingIsCopied) {
    const fs::path source = dir() / "damaged.db";
    const std::int64_t products_page = make_source(source);
    {
        // An invalid page type: the table's page can no longer be read.
        std::fstream file(source, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(products_page);
        file.write("\xff\xff\xff\xff", 4);
    }
    try {
        service().data_transfer().import_database(source.string());
        ADD_FAILURE() << "a damaged file was imported";
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.code(), SQLITE_CORRUPT);
        EXPECT_STREQ(e.what(), "database disk image is malformed");
    }
    EXPECT_EQ(safety_copies(), 0);
    EXPECT_EQ(working_marker(), "рабочая");
    EXPECT_FALSE(service().core().db().in_transaction());
    Database db = open_db();
    EXPECT_EQ(db.scalar_text("PRAGMA quick_check"), "ok");
}
