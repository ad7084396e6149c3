// An import on a server that is answering other requests: they wait for it, none sees a
// half-copied file, and every read connection reads the new content afterwards; an import or
// export that finds an operation unfinished on the shared connection is refused untouched.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "backend/test_support.h"
#include "backend/watchdog.h"

using namespace vendello;
using namespace vendello::backend;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kReaders = 8;

class ImportWhileServingTest : public test::ServerTest {
protected:
    ImportWhileServingTest() {
        open_db().run("INSERT INTO settings (key, value) VALUES ('marker', 'рабочая')");
        Database source = connect(source_file());
        source.exec("PRAGMA journal_mode = DELETE; PRAGMA page_size = 1024; VACUUM");
        init_db(source);
        source.run("INSERT INTO settings (key, value) VALUES ('marker', 'импорт')");
    }
    fs::path source_file() const { return dir() / "copy.sqlite3"; }

    httplib::Result import_source() {
        return http().Post(
            "/api/data/import?path=" + httplib::detail::encode_query_param(source_file().string()),
            "", "application/json");
    }
    // The marker as one request reads it (through a pooled read connection), or why not.
    static std::string marker(httplib::Client& client) {
        const auto res = client.Get("/api/settings");
        if (!res) {
            return "no answer";
        }
        if (res->status != 200) {
            return std::to_string(res->status) + " " + res->body;
        }
        for (const auto& setting : json::parse(res->body)) {
            if (setting["key"] == "marker") {
                return setting["value"].get<std::string>();
            }
        }
        return "no marker";
    }
    std::size_t safety_copies() const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(dir())) {
            count += entry.path().filename().string().starts_with("vendello.before_import_");
        }
        return count;
    }
};

}  // namespace

TEST_F(ImportWhileServingTest, ReadersSeeTheOldOrTheNewContentAndOnlyTheNewAfterwards) {
    test::Watchdog watchdog(120s, "ImportWhileServingTest");
    std::atomic<bool> imported{false};
    std::atomic<bool> stop{false};
    std::atomic<int> busy_readers{0};
    std::atomic<int> reads_after{0};
    std::vector<std::vector<std::string>> before(kReaders);
    std::vector<std::vector<std::string>> after(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server().port());
            client.set_read_timeout(30, 0);
            while (!stop) {
                // Whether the request began after the import's answer came back.
                const bool late = imported;
                (late ? after : before)[i].push_back(marker(client));
                reads_after += late;
                busy_readers += !late && before[i].size() == 3;
            }
        });
    }
    // Every reader is busy on its own connection when the import comes.
    while (busy_readers < kReaders) {
        std::this_thread::sleep_for(1ms);
    }
    const auto res = import_source();
    imported = true;
    while (reads_after < 20 * kReaders) {
        std::this_thread::sleep_for(1ms);
    }
    stop = true;
    for (auto& t : readers) {
        t.join();
    }

    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(body_json(res)["ok"], true);
    EXPECT_EQ(safety_copies(), 1u);
    for (int i = 0; i < kReaders; ++i) {
        SCOPED_TRACE("reader " + std::to_string(i));
        // Once the new content was seen, the old never came back.
        bool seen_new = false;
        for (const auto& m : before[i]) {
            if (m == "импорт") {
                seen_new = true;
            } else {
                EXPECT_EQ(m, seen_new ? "импорт" : "рабочая");
            }
        }
        for (const auto& m : after[i]) {
            EXPECT_EQ(m, "импорт");
        }
    }
}

TEST_F(ImportWhileServingTest, AnUnfinishedOperationOnTheSharedConnectionRefusesImportAndExport) {
    // As an operation left half done would leave it.
    Database& shared = service().core().db();
    shared.exec("BEGIN");
    shared.run("UPDATE settings SET value = 'не завершено' WHERE key = 'marker'");

    const json busy = {{"detail", "Рабочая база занята незавершённой операцией"}};
    const auto res = import_source();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(body_json(res), busy);
    const fs::path exported = dir() / "export.sqlite3";
    const auto export_res = http().Post(
        "/api/data/export?path=" + httplib::detail::encode_query_param(exported.string()), "",
        "application/json");
    ASSERT_TRUE(export_res);
    EXPECT_EQ(export_res->status, 400);
    EXPECT_EQ(body_json(export_res), busy);
    // Nothing was copied either way, and the unfinished operation is still there to roll back.
    EXPECT_EQ(safety_copies(), 0u);
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_TRUE(shared.in_transaction());
    shared.exec("ROLLBACK");
    EXPECT_EQ(open_db().scalar_text("SELECT value FROM settings WHERE key = 'marker'"), "рабочая");

    const auto retried = import_source();
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->status, 200) << retried->body;
    httplib::Client client("127.0.0.1", server().port());
    EXPECT_EQ(marker(client), "импорт");
}
