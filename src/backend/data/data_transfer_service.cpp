#include "backend/data/data_transfer_service.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "backend/config/storage.h"
#include "backend/data/client_sqlite_import.h"
#include "backend/db/schema.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 4> kExportExtensions = {".bak", ".sqlite", ".db",
                                                               ".sqlite3"};
// Sorted, so the missing ones are listed in order.
constexpr std::array<std::string_view, 5> kRequiredTables = {"accounts", "categories", "products",
                                                             "sales", "settings"};

const char* const kNotSqlite =
    "Файл не является базой SQLite. Нужен экспорт из Настройки → Данные → «Экспорт базы» или "
    "JSON-экспорт client_sqlite.";

// "~" expanded, absolute, "." and ".." and symbolic links resolved, no trailing separator.
fs::path resolve_user_path(const std::string& text) {
    fs::path path = fs::absolute(expand_user(text)).lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) {
        path = path.parent_path();
    }
    return fs::weakly_canonical(path);
}

bool same_file(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) {
        return false;
    }
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) {
        return true;
    }
    std::error_code ec_a;
    std::error_code ec_b;
    const fs::path ca = fs::weakly_canonical(a, ec_a);
    const fs::path cb = fs::weakly_canonical(b, ec_b);
    return !ec_a && !ec_b && ca == cb;
}

fs::path working_file(Database& db) {
    const char* name = sqlite3_db_filename(db.handle(), "main");
    return name ? fs::path(name) : fs::path();
}

bool has_sqlite_header(const fs::path& file) {
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                         'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(file, std::ios::binary);
    char head[16] = {};
    return in.read(head, sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
}

Database open_plain(const fs::path& file, int flags) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    Database db(handle);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(handle, 10000);
    return db;
}

// Copies the whole of `source` over `dest` with SQLite's online backup (a consistent
// snapshot; the destination's old content is replaced in one step).
void copy_database(Database& source, Database& dest) {
    sqlite3_backup* backup = sqlite3_backup_init(dest.handle(), "main", source.handle(), "main");
    if (!backup) {
        throw SqliteError(sqlite3_errcode(dest.handle()), sqlite3_errmsg(dest.handle()));
    }
    const int step_rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step_rc != SQLITE_DONE) {
        const int code = sqlite3_errcode(dest.handle());
        throw SqliteError(
            step_rc, code != SQLITE_OK ? sqlite3_errmsg(dest.handle()) : sqlite3_errstr(step_rc));
    }
}

// The online backup cannot change the page size of a database in WAL mode; a source with
// another page size is copied while the working file is in rollback mode, then WAL returns.
void copy_into_working(Database& source, Database& working) {
    const bool same_page_size =
        source.scalar_int("PRAGMA page_size") == working.scalar_int("PRAGMA page_size");
    if (same_page_size || working.scalar_text("PRAGMA journal_mode") != "wal") {
        copy_database(source, working);
        return;
    }
    working.exec("PRAGMA journal_mode = DELETE");
    try {
        copy_database(source, working);
    } catch (...) {
        try {
            working.exec("PRAGMA journal_mode = WAL");
        } catch (...) {
            // The copy's own error is the one to report.
        }
        throw;
    }
    working.exec("PRAGMA journal_mode = WAL");
}

void backup_to_new_file(Database& source, const fs::path& file) {
    Database dest = open_plain(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    copy_database(source, dest);
}

// The program's copies and imports work on the whole file; an open transaction on the shared
// connection would mean another operation did not finish.
void require_idle(Database& db) {
    if (db.in_transaction()) {
        throw std::logic_error("Рабочая база занята незавершённой операцией");
    }
}

bool is_export_extension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kExportExtensions.begin(), kExportExtensions.end(), ext) !=
           kExportExtensions.end();
}

// A private file in the system's temporary directory that is removed when the import ends,
// whether it succeeded or not.
class TempDatabaseFile {
public:
    TempDatabaseFile() {
        std::string pattern =
            (fs::temp_directory_path() / "vendello-import-XXXXXX.sqlite3").string();
        const int fd = mkstemps(pattern.data(), static_cast<int>(std::strlen(".sqlite3")));
        if (fd < 0) {
            throw std::system_error(errno, std::generic_category(), pattern);
        }
        ::close(fd);
        m_path = pattern;
    }
    TempDatabaseFile(const TempDatabaseFile&) = delete;
    TempDatabaseFile& operator=(const TempDatabaseFile&) = delete;
    ~TempDatabaseFile() {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            fs::remove(m_path.string() + suffix, ec);
        }
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void check_required_tables(Database& source) {
    const auto tables = source.table_names();
    std::string missing;
    for (const auto name : kRequiredTables) {
        if (std::find(tables.begin(), tables.end(), name) == tables.end()) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (!missing.empty()) {
        throw RuleError("Файл не похож на базу Vendello. Нет таблиц: " + missing);
    }
}

// A file with damaged pages would replace the working database with the damage; SQLite's own
// check finds it before anything is copied, and the refusal says what reading it would say.
void check_intact(Database& source) {
    if (source.scalar_text("PRAGMA quick_check") != "ok") {
        throw SqliteError(SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT));
    }
}

// vendello.before_import_{stamp}.sqlite3 beside the working file; a second import within the
// same second gets a numbered name instead of overwriting the first one's copy.
fs::path safety_copy_path(const fs::path& dir, const std::string& stamp) {
    const std::string base = "vendello.before_import_" + stamp;
    fs::path path = dir / (base + ".sqlite3");
    for (int n = 2; fs::exists(path); ++n) {
        path = dir / (base + "_" + std::to_string(n) + ".sqlite3");
    }
    return path;
}

// Totals that came with the file are not trusted: whatever wrote it may have changed its lines
// without them, so they are summed again once the schema is current.
void migrate_imported(Database& db) {
    Transaction transaction(db);
    prepare_schema(db);
    if (db.scalar_int("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                      "'sale_day_lines'")) {
        refill_sale_day_lines(db);
    }
    transaction.commit();
}

}  // namespace

DataTransferService::DataTransferService(ServiceCore& core) : m_core(core) {}

DataDirOut DataTransferService::data_dir_info() {
    DataDirOut out;
    out.path = data_dir().string();
    const auto config = load_app_config();
    const auto it = config.find("data_dir");
    out.custom = it != config.end() && it->is_string() && !trim(it->get<std::string>()).empty();
    return out;
}

DataDirSetOut DataTransferService::set_data_directory(const std::string& path) {
    DataDirSetOut out;
    out.path = set_data_dir(path).string();
    out.restart_required = true;
    return out;
}

ExportOut DataTransferService::export_database(const std::string& dest_path) {
    // Not an Operation: the backup reads the whole file and must not sit inside a transaction.
    std::unique_lock lock(m_core.mutex());
    Database& db = m_core.db();
    require_idle(db);

    fs::path dest = resolve_user_path(dest_path);
    if (!is_export_extension(dest)) {
        dest.replace_extension(".sqlite3");
    }
    if (same_file(dest, working_file(db))) {
        throw RuleError("Нельзя экспортировать поверх рабочей базы");
    }
    fs::create_directories(dest.parent_path());
    fs::remove(dest);
    backup_to_new_file(db, dest);

    ExportOut out;
    out.path = dest.string();
    out.size = static_cast<std::int64_t>(fs::file_size(dest));
    out.ok = true;
    return out;
}

ImportOut DataTransferService::import_database(const std::string& src_path) {
    // Not an Operation: the online backup cannot write into a connection with an open
    // transaction. The two locks keep every other request, reads included, out until the
    // copy is done.
    std::unique_lock lock(m_core.mutex());
    std::unique_lock content(m_core.content_mutex());
    Database& db = m_core.db();
    require_idle(db);

    const fs::path source = resolve_user_path(src_path);
    if (!fs::is_regular_file(source)) {
        throw RuleError("Файл не найден");
    }
    const fs::path working = working_file(db);
    if (same_file(source, working)) {
        throw RuleError("Укажите файл копии, а не текущую рабочую базу");
    }

    std::optional<TempDatabaseFile> built;
    fs::path database_file = source;
    if (!has_sqlite_header(source)) {
        const auto statements = read_client_sqlite_export(source);
        if (!statements) {
            throw RuleError(kNotSqlite);
        }
        built.emplace();
        build_database_from_statements(*statements, built->path());
        if (!has_sqlite_header(built->path())) {
            throw RuleError("Не удалось собрать базу SQLite из JSON-экспорта");
        }
        database_file = built->path();
    }

    // Read-write so that SQLite can clean up its side files of a WAL source; nothing is
    // written to the source's content.
    Database source_db = open_plain(database_file, SQLITE_OPEN_READWRITE);
    check_required_tables(source_db);
    check_intact(source_db);

    const std::string stamp = format_local(m_core.clock().now(), "%Y%m%d_%H%M%S");
    const fs::path safety = safety_copy_path(working.parent_path(), stamp);
    backup_to_new_file(db, safety);
    // The read connections are all idle here (the content lock is held). Closed before the
    // copy: an open one keeps the file from leaving WAL for a source with another page size
    // ("database is locked"), and none should outlive the old content anyway.
    if (ReadPool* pool = m_core.read_pool()) {
        pool->clear();
    }
    copy_into_working(source_db, db);
    // The screens keep working on the imported file until the next start, so it is brought to
    // this program's schema now. A file that cannot be (one from a newer program) gives the
    // working database its old content back from the safety copy: all or nothing.
    try {
        migrate_imported(db);
    } catch (...) {
        // Read-write, so that closing it removes the side files its WAL header makes SQLite open.
        Database before = open_plain(safety, SQLITE_OPEN_READWRITE);
        copy_into_working(before, db);
        m_core.catalog_replaced();
        throw;
    }
    m_core.catalog_replaced();

    ImportOut out;
    out.ok = true;
    out.safety_backup = safety.string();
    out.restart_recommended = true;
    out.source = src_path;
    return out;
}

}  // namespace vendello::backend
