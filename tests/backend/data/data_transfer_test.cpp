// Export, import and relocation of the database: the file rules, every refusal with the
// working database untouched, and the JSON export confined to its temporary database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/schema.h"
#include "backend/test_support.h"
#include "backend/wire/errors.h"

using namespace vendello;
using namespace vendello::backend;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kNotSqlite =
    "Файл не является базой SQLite. Нужен экспорт из Настройки → Данные → «Экспорт базы» или "
    "JSON-экспорт client_sqlite.";

// The five tables an importable database must have, and some content.
json required_tables_statements() {
    return json::array({
        {{"sql",
          "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);\n"
          "CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);\n"
          "CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
          "kind TEXT NOT NULL, balance REAL NOT NULL DEFAULT 0);\n"
          "CREATE TABLE sales (id INTEGER PRIMARY KEY AUTOINCREMENT, total REAL);"}},
        {{"sql",
          "CREATE TABLE products (id INTEGER PRIMARY KEY AUTOINCREMENT, sku TEXT NOT NULL, "
          "name TEXT NOT NULL, sale_price REAL NOT NULL DEFAULT 0)"}},
        {{"sql", "INSERT INTO products (sku, name, sale_price) VALUES (?, ?, ?)"},
         {"params", {"IMP-1", "Импортный товар", 99.5}}},
        {{"sql", "INSERT INTO settings (key, value) VALUES (?, ?);"},
         {"params", {"profile_name", "Импорт"}}},
        {{"sql", "INSERT INTO accounts (name, kind) VALUES ('Касса', 'cash')"},
         {"params", nullptr}},
        {{"sql", "   "}},
        // Written by this program's version: nothing to bring up to date after the import.
        {{"sql", "PRAGMA user_version = " + std::to_string(kSchemaVersion)}},
    });
}

json client_sqlite(json statements) {
    return {{"format", "client_sqlite"},
            {"payload", {{"schema", "vendello"}, {"statements", std::move(statements)}}}};
}

class DataTransferTest : public test::ServiceTest {
protected:
    DataTransferTest() {
        // Temporary files of the import go to a directory of this test only.
        fs::create_directories(tmp_dir());
        if (const char* previous = std::getenv("TMPDIR")) {
            m_previous_tmpdir = previous;
        }
        setenv("TMPDIR", tmp_dir().c_str(), 1);
        Database db = open_db();
        db.run("INSERT INTO settings (key, value) VALUES ('marker', 'рабочая')");
    }
    ~DataTransferTest() override {
        if (m_previous_tmpdir) {
            setenv("TMPDIR", m_previous_tmpdir->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    fs::path tmp_dir() const { return dir() / "tmp"; }
    DataTransferService& data() { return service().data_transfer(); }

    fs::path write_file(const std::string& name, const std::string& content) {
        const fs::path path = dir() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path write_export(const std::string& name, const json& statements) {
        return write_file(name, "\n  " + client_sqlite(statements).dump(2));
    }
    // A SQLite file with the given tables.
    fs::path make_sqlite(const std::string& name, const std::vector<std::string>& tables) {
        const fs::path path = dir() / name;
        Database db = connect(path);
        for (const auto& t : tables) {
            db.exec("CREATE TABLE " + t + " (id INTEGER PRIMARY KEY)");
        }
        return path;
    }
    std::optional<std::string> working_marker() {
        Database db = open_db();
        return db.scalar_text("SELECT value FROM settings WHERE key = 'marker'");
    }
    std::vector<fs::path> safety_copies() {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir())) {
            if (entry.path().filename().string().starts_with("vendello.before_import_")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    bool tmp_is_empty() { return fs::is_empty(tmp_dir()); }

    // The import fails with this message and leaves nothing behind.
    void expect_refused(const fs::path& source, const std::string& message) {
        try {
            data().import_database(source.string());
            ADD_FAILURE() << "import of " << source << " succeeded";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_EQ(working_marker(), "рабочая");
        EXPECT_TRUE(safety_copies().empty());
        EXPECT_TRUE(tmp_is_empty());
        EXPECT_FALSE(service().core().db().in_transaction());
    }

private:
    std::optional<std::string> m_previous_tmpdir;
};

bool is_sqlite_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), 16);
    return in && head == std::string("SQLite format 3\0", 16);
}

}  // namespace

TEST_F(DataTransferTest, ExportChoosesTheExtensionAndCopiesTheWholeDatabase) {
    struct Case {
        std::string given;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"copy.txt", "copy.sqlite3"},
        {"plain", "plain.sqlite3"},
        {"backup.db", "backup.db"},
        {"UPPER.BAK", "UPPER.BAK"},
        {"archive.tar.gz", "archive.tar.sqlite3"},
        {"nested/more/copy.sqlite", "nested/more/copy.sqlite"},
    };
    for (const auto& c : cases) {
        const auto out = data().export_database((dir() / c.given).string());
        const fs::path expected = dir() / c.written;
        EXPECT_EQ(out.path, expected.string()) << c.given;
        EXPECT_TRUE(out.ok);
        ASSERT_TRUE(is_sqlite_file(expected)) << c.given;
        EXPECT_EQ(out.size, static_cast<std::int64_t>(fs::file_size(expected)));
        Database copy = connect(expected);
        EXPECT_EQ(copy.scalar_text("SELECT value FROM settings WHERE key = 'marker'"), "рабочая");
    }
    // An existing file of that name is replaced.
    write_file("old.db", "not a database");
    data().export_database((dir() / "old.db").string());
    EXPECT_TRUE(is_sqlite_file(dir() / "old.db"));
}

TEST_F(DataTransferTest, ExportOverTheWorkingFileIsRefused) {
    // "shop.txt" becomes "shop.sqlite3", which is the working file itself.
    for (const auto& name : {"shop.sqlite3", "shop.txt", "./sub/../shop"}) {
        try {
            data().export_database((dir() / name).string());
            ADD_FAILURE() << name;
        } catch (const RuleError& e) {
            EXPECT_STREQ(e.what(), "Нельзя экспортировать поверх рабочей базы");
        }
    }
    EXPECT_EQ(working_marker(), "рабочая");
}

TEST_F(DataTransferTest, ImportRefusalsLeaveTheWorkingDatabaseAlone) {
    struct Case {
        fs::path source;
        std::string message;
    };
    const std::vector<Case> cases = {
        {dir() / "missing.sqlite3", "Файл не найден"},
        {dir(), "Файл не найден"},
        {db_file(), "Укажите файл копии, а не текущую рабочую базу"},
        {write_file("notes.txt", "просто текст"), kNotSqlite},
        {write_file("other.json",
                    R"({"format": "other", "payload": {"schema": "", "statements": []}})"),
         kNotSqlite},
        {write_file("no_schema.json",
                    R"({"format": "client_sqlite", "payload": {"statements": []}})"),
         kNotSqlite},
        {write_file("list.json",
                    R"({"format": "client_sqlite", "payload": {"schema": "", "statements": {}}})"),
         kNotSqlite},
        {write_export("empty.json", json::array()),
         "Не удалось собрать базу SQLite из JSON-экспорта"},
        {make_sqlite("no_sales.sqlite3", {"products", "settings", "categories", "accounts"}),
         "Файл не похож на базу Vendello. Нет таблиц: sales"},
        {make_sqlite("bare.db", {"notes"}),
         "Файл не похож на базу Vendello. Нет таблиц: accounts, categories, products, sales, "
         "settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.string());
        try {
            data().import_database(c.source.string());
            ADD_FAILURE() << "import succeeded";
        } catch (const RuleError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_EQ(working_marker(), "рабочая");
        EXPECT_TRUE(safety_copies().empty());
        EXPECT_TRUE(tmp_is_empty());
    }
}

TEST_F(DataTransferTest, JsonExportReplacesTheWorkingDatabaseAfterASafetyCopy) {
    const fs::path source = write_export("client.json", required_tables_statements());
    const auto out = data().import_database(source.string());

    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.restart_recommended);
    EXPECT_EQ(out.source, source.string());
    EXPECT_EQ(out.safety_backup,
              (dir() / "vendello.before_import_20260315_120000.sqlite3").string());

    // The working connection sees the imported content at once.
    Database& db = service().core().db();
    EXPECT_EQ(db.scalar_text("SELECT name FROM products WHERE sku = 'IMP-1'"), "Импортный товар");
    EXPECT_EQ(db.scalar_real("SELECT sale_price FROM products"), 99.5);
    EXPECT_EQ(db.scalar_text("SELECT value FROM settings WHERE key = 'profile_name'"), "Импорт");
    EXPECT_EQ(db.table_names(), (std::vector<std::string>{"accounts", "categories", "products",
                                                          "sales", "settings"}));
    EXPECT_EQ(working_marker(), std::nullopt);

    // The safety copy holds the database as it was; the temporary file is gone.
    Database safety = connect(out.safety_backup);
    EXPECT_EQ(safety.scalar_text("SELECT value FROM settings WHERE key = 'marker'"), "рабочая");
    EXPECT_TRUE(tmp_is_empty());
}

TEST_F(DataTransferTest, ExportedFileImportsBackAndEachImportKeepsItsOwnSafetyCopy) {
    const auto exported = data().export_database((dir() / "saved.sqlite3").string());
    {
        Database db = open_db();
        db.run("UPDATE settings SET value = 'изменено' WHERE key = 'marker'");
    }
    data().import_database(exported.path);
    EXPECT_EQ(working_marker(), "рабочая");
    // A second import in the same second must not overwrite the first safety copy.
    data().import_database(exported.path);
    const auto copies = safety_copies();
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> markers;
    for (const auto& copy : copies) {
        Database db = connect(copy);
        markers.push_back(
            db.scalar_text("SELECT value FROM settings WHERE key = 'marker'").value());
    }
    std::sort(markers.begin(), markers.end());
    EXPECT_EQ(markers, (std::vector<std::string>{"изменено", "рабочая"}));
}

TEST_F(DataTransferTest, SearchAfterAnImportFindsTheImportedProducts) {
    ProductCreate in;
    in.sku = "OLD-1";
    in.name = "Старое имя";
    service().catalog().create_product(in);
    const auto exported = data().export_database((dir() / "saved.sqlite3").string());
    ProductUpdate rename;
    rename.name = {true, "Новое имя"};
    service().catalog().update_product(1, rename);
    const auto search = [this](const std::string& q) {
        return service().catalog().list_products(q, std::nullopt, std::nullopt, StockMode::all);
    };
    ASSERT_EQ(search("новое").size(), 1u);

    data().import_database(exported.path);
    EXPECT_TRUE(search("новое").empty());
    ASSERT_EQ(search("старое").size(), 1u);
}

TEST_F(DataTransferTest, SourceWithAnotherPageSizeIsImported) {
    const fs::path source = dir() / "small_pages.sqlite3";
    {
        Database db = connect(source);
        db.exec("PRAGMA journal_mode = DELETE; PRAGMA page_size = 1024; VACUUM");
        const json statements = required_tables_statements();
        db.exec(statements[0]["sql"].get<std::string>());  // the tables, no parameters
        db.exec(statements[1]["sql"].get<std::string>());
        db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        db.run("INSERT INTO settings (key, value) VALUES ('marker', 'мелкие страницы')");
        ASSERT_EQ(db.scalar_int("PRAGMA page_size"), 1024);
    }
    data().import_database(source.string());
    EXPECT_EQ(working_marker(), "мелкие страницы");
    Database& db = service().core().db();
    EXPECT_EQ(db.scalar_text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.scalar_int("PRAGMA page_size"), 1024);
}

TEST_F(DataTransferTest, JsonExportCannotReachBeyondItsTemporaryDatabase) {
    const fs::path outside = dir() / "outside.sqlite3";
    const std::string target = outside.string();
    const std::string refused = "Некорректный JSON-экспорт: недопустимая инструкция ";
    struct Case {
        std::string name;
        json statement;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"attach",
         {{"sql", "ATTACH DATABASE ? AS other"}, {"params", {target}}},
         refused + "(ATTACH или VACUUM)"},
        {"attach in a script",
         {{"sql", "CREATE TABLE t (x); ATTACH '" + target + "' AS o; CREATE TABLE o.t (x);"}},
         refused + "(ATTACH или VACUUM)"},
        {"vacuum into", {{"sql", "VACUUM INTO '" + target + "'"}}, refused + "(ATTACH или VACUUM)"},
        {"vacuum into by parameter",
         {{"sql", "VACUUM INTO ?"}, {"params", {target}}},
         refused + "(ATTACH или VACUUM)"},
        {"load_extension",
         {{"sql", "SELECT load_extension(?)"}, {"params", {target}}},
         refused + "(load_extension)"},
        {"load_extension in a trigger",
         {{"sql",
           "CREATE TABLE t (x); CREATE TRIGGER tr AFTER INSERT ON t BEGIN "
           "SELECT LOAD_EXTENSION('" +
               target + "'); END; INSERT INTO t VALUES (1);"}},
         refused + "(load_extension)"},
        {"pragma naming a directory",
         {{"sql", "PRAGMA temp_store_directory = '" + dir().string() + "'"}},
         refused + "(PRAGMA temp_store_directory)"},
        {"pragma writable_schema",
         {{"sql", "PRAGMA writable_schema = ON"}},
         refused + "(PRAGMA writable_schema)"},
        {"pragma journal_mode",
         {{"sql", "PRAGMA journal_mode = WAL"}},
         refused + "(PRAGMA journal_mode)"},
        {"statement not an object", "INSERT INTO products (sku, name) VALUES ('a', 'b')",
         "Некорректный JSON-экспорт: statements"},
        {"params not a list",
         {{"sql", "INSERT INTO settings VALUES (?, ?)"}, {"params", {{"k", 1}}}},
         "Некорректный JSON-экспорт: params"},
        {"param that is an object",
         {{"sql", "INSERT INTO settings VALUES (?, ?)"},
          {"params", json::array({"k", {{"v", 1}}})}},
         "Некорректный JSON-экспорт: params"},
        {"too few params",
         {{"sql", "INSERT INTO settings VALUES (?, ?)"}, {"params", {"k"}}},
         "Некорректный JSON-экспорт: params"},
        {"two statements in one",
         {{"sql",
           "INSERT INTO settings VALUES ('a', 'b'); INSERT INTO settings VALUES ('c', 'd')"}},
         "Некорректный JSON-экспорт: statements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json statements = required_tables_statements();
        statements.push_back(c.statement);
        expect_refused(write_export("hostile.json", statements), c.message);
        EXPECT_FALSE(fs::exists(outside));
    }
    // Harmless pragmas of a dump pass.
    json statements = required_tables_statements();
    statements.insert(statements.begin(), json{{"sql", "PRAGMA foreign_keys = OFF"}});
    statements.push_back({{"sql", "PRAGMA application_id = 7"}});
    EXPECT_NO_THROW(data().import_database(write_export("dump.json", statements).string()));
    EXPECT_EQ(service().core().db().scalar_int("PRAGMA application_id"), 7);
}

TEST_F(DataTransferTest, FailingStatementOfAJsonExportRemovesTheTemporaryFile) {
    json statements = required_tables_statements();
    statements.push_back({{"sql", "INSERT INTO missing_table VALUES (1)"}});
    expect_refused(write_export("broken.json", statements), "no such table: missing_table");
}

namespace {

class DataRoutesTest : public test::ServerTest {};

}  // namespace

TEST_F(DataRoutesTest, DataDirAnswersAndRelocationWaitsForTheNextStart) {
    auto res = http().Get("/api/data-dir");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res), json({{"path", (app_dir()).string()}, {"custom", false}}));

    save_app_config({{"data_dir", "   "}, {"api_port", 9000}});
    EXPECT_EQ(body_json(http().Get("/api/data-dir"))["custom"], false);

    const fs::path target = dir() / "новые данные" / "магазин";
    res = http().Put("/api/data-dir?path=" + httplib::detail::encode_query_param(target.string()),
                     "", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res), json({{"path", target.string()}, {"restart_required", true}}));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(load_app_config()["api_port"], 9000);

    EXPECT_EQ(body_json(http().Get("/api/data-dir")),
              json({{"path", target.string()}, {"custom", true}}));
    // The running server stays on its database.
    EXPECT_EQ(service().core().db().scalar_text(
                  "SELECT file FROM pragma_database_list WHERE name = 'main'"),
              db_file().string());
}

TEST_F(DataRoutesTest, DataRoutesCheckTheirPathAndAnswerErrorsAs400) {
    for (const auto& [method, path] :
         std::vector<std::pair<std::string, std::string>>{{"PUT", "/api/data-dir"},
                                                          {"POST", "/api/data/export"},
                                                          {"POST", "/api/data/import"}}) {
        auto res = method == "PUT" ? http().Put(path, "", "application/json")
                                   : http().Post(path, "", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 422) << path;
    }

    {
        const fs::path blocker = dir() / "blocker";
        std::ofstream(blocker) << "file";
        auto res = http().Put(
            "/api/data-dir?path=" + httplib::detail::encode_query_param((blocker / "x").string()),
            "", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        // The system's own message.
        EXPECT_EQ(body_json(res)["detail"],
                  "filesystem error: cannot create directories: Not a directory [" +
                      (blocker / "x").string() + "]");
        EXPECT_FALSE(load_app_config().contains("data_dir"));
    }

    auto res = http().Post(
        "/api/data/import?path=" + httplib::detail::encode_query_param((dir() / "нет.db").string()),
        "", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res), json({{"detail", "Файл не найден"}}));

    const fs::path dest = dir() / "export" / "copy.txt";
    res = http().Post("/api/data/export?path=" + httplib::detail::encode_query_param(dest.string()),
                      "", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto body = body_json(res);
    EXPECT_EQ(body["path"], (dir() / "export" / "copy.sqlite3").string());
    EXPECT_EQ(body["size"], fs::file_size(dir() / "export" / "copy.sqlite3"));
    EXPECT_EQ(body["ok"], true);
    EXPECT_EQ(nlohmann::ordered_json::parse(res->body).begin().key(), "path");

    res = http().Post("/api/data/import?path=" +
                          httplib::detail::encode_query_param(body["path"].get<std::string>()),
                      "", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(body_json(res)["source"], body["path"]);
    EXPECT_EQ(body_json(res)["restart_recommended"], true);
}

// The running server works on the imported file until the next start, so the file is brought to
// this program's schema at once; one that cannot be (the next start could not open it either)
// gives the old content back.
TEST_F(DataTransferTest, ImportBringsTheFileToTheCurrentSchemaOrPutsTheOldContentBack) {
    const auto saved = data().export_database((dir() / "saved.sqlite3").string());
    {
        Database older = connect(saved.path);
        older.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion - 1));
    }
    data().import_database(saved.path);
    Database& db = service().core().db();
    EXPECT_EQ(db.scalar_int("PRAGMA user_version"), kSchemaVersion);
    EXPECT_EQ(working_marker(), "рабочая");

    json unmigratable = required_tables_statements();
    unmigratable.back() = {{"sql", "PRAGMA user_version = 0"}};
    const struct {
        const char* name;
        fs::path file;
    } cases[] = {
        {"older file without the base columns", write_export("bare.json", unmigratable)},
        {"file of a newer program",
         [&] {
             const auto copy = data().export_database((dir() / "newer.sqlite3").string());
             Database newer = connect(copy.path);
             newer.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion + 5));
             return fs::path(copy.path);
         }()},
    };
    std::size_t copies = safety_copies().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Database other = open_db();
            other.run("UPDATE settings SET value = ? WHERE key = 'marker'", std::string(c.name));
        }
        EXPECT_ANY_THROW(data().import_database(c.file.string()));
        EXPECT_EQ(working_marker(), c.name);
        EXPECT_EQ(db.scalar_int("PRAGMA user_version"), kSchemaVersion);
        EXPECT_FALSE(db.in_transaction());
        EXPECT_EQ(safety_copies().size(), ++copies);
    }
}
