// The fuzz input as the file given to the database import (a JSON export, or anything else
// a user might pick): it is refused or imported, the working database stays sound and idle,
// and nothing is written outside the import's own places.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "backend/config/storage.h"
#include "backend/data/data_transfer_service.h"
#include "backend/data/database_file.h"
#include "backend/db/clock.h"
#include "backend/db/service_core.h"
#include "backend/db/sqlite_db.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using namespace vendello::backend;
using vendello::fuzz::expect;

const char* const kRequiredTables[] = {"accounts", "categories", "products", "sales", "settings"};

class ImportBench {
public:
    ImportBench() : m_root(vendello::fuzz::scratch_root()) {
        // The temporary database of a JSON import goes to TMPDIR; relative paths a statement
        // might name land in the current directory. Both are inside the sandbox and watched.
        for (const char* part : {"tmp", "work", "in", "live", "home", "xdg"}) {
            fs::create_directories(m_root / part);
        }
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        setenv("HOME", (m_root / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
        if (chdir((m_root / "work").c_str()) != 0) {
            vendello::fuzz::fail("cannot enter the work directory");
        }
        m_clock.set_fixed_local("2026-03-15 12:00:00");
        {
            Database db = connect(template_file());
            init_db(db);
        }
        open_fresh();
    }

    const fs::path& root() const { return m_root; }
    fs::path input_file() const { return m_root / "in" / "export.json"; }
    fs::path live_file() const { return m_root / "live" / kDatabaseFileName; }
    fs::path template_file() const { return m_root / "template.sqlite3"; }
    ServiceCore& core() { return *m_core; }

    // A working database as a fresh start leaves it.
    void open_fresh() {
        m_core.reset();
        std::error_code ec;
        fs::remove_all(m_root / "live", ec);
        fs::create_directories(m_root / "live");
        fs::copy_file(template_file(), live_file());
        m_core = std::make_unique<ServiceCore>(Database::open(live_file()), m_clock);
    }

private:
    fs::path m_root;
    ServiceClock m_clock;
    std::unique_ptr<ServiceCore> m_core;
};

bool has_table(Database& db, const std::string& name) {
    const auto tables = db.table_names();
    return std::find(tables.begin(), tables.end(), name) != tables.end();
}

// Only the places the import may touch hold files: the input and SQLite's side files of it,
// the working database with its side files and safety copies. The temporary build is gone.
void check_files(const ImportBench& bench) {
    const std::set<fs::path> top = {"tmp", "work", "in", "live", "home", "xdg", "template.sqlite3"};
    for (const auto& entry : fs::directory_iterator(bench.root())) {
        expect(top.count(entry.path().filename()) == 1, "unexpected file " + entry.path().string());
    }
    for (const char* empty : {"tmp", "work", "home", "xdg"}) {
        expect(fs::is_empty(bench.root() / empty),
               std::string("something was written into ") + empty);
    }
    for (const auto& entry : fs::directory_iterator(bench.root() / "in")) {
        const std::string name = entry.path().filename().string();
        expect(name.rfind("export.json", 0) == 0, "unexpected input file " + name);
    }
    for (const auto& entry : fs::directory_iterator(bench.root() / "live")) {
        const std::string name = entry.path().filename().string();
        expect(
            name.rfind(kDatabaseFileName, 0) == 0 || name.rfind("vendello.before_import_", 0) == 0,
            "unexpected working file " + name);
    }
}

ImportBench& bench() {
    static ImportBench instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ImportBench& b = bench();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(b.root() / "in")) {
        fs::remove(entry.path(), ec);
    }
    vendello::fuzz::write_file(b.input_file(), data, size);

    DataTransferService transfer(b.core());
    bool imported = false;
    try {
        const ImportOut out = transfer.import_database(b.input_file().string());
        expect(out.ok && fs::is_regular_file(out.safety_backup), "import without a safety copy");
        imported = true;
    } catch (const std::exception& e) {
        // Refused: the message goes to the user, the working database is untouched.
        if (std::getenv("VENDELLO_FUZZ_VERBOSE")) {
            std::fprintf(stderr, "refused: %s\n", e.what());
        }
    }
    if (imported && std::getenv("VENDELLO_FUZZ_VERBOSE")) {
        std::fprintf(stderr, "imported\n");
    }

    Database& db = b.core().db();
    expect(!db.in_transaction(), "the import left a transaction open");
    check_files(b);
    if (imported) {
        for (const char* table : kRequiredTables) {
            expect(has_table(db, table), std::string("imported without table ") + table);
        }
        expect(db.scalar_text("PRAGMA quick_check") == "ok", "the working database is damaged");
        b.open_fresh();
    } else {
        expect(has_table(db, "products") && db.scalar_text("PRAGMA quick_check") == "ok",
               "a refused import changed the working database");
    }
    return 0;
}
