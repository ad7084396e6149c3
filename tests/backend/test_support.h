#pragma once

// Fixtures shared by the server-side tests: a private temporary directory (also used as
// XDG_DATA_HOME, so app_config.json and the data directory are private to the test), a service
// over a fresh database with a fixed clock, and a real server on an ephemeral loopback port.
// They run in Moscow time: on a UTC host local and UTC stamps would be the same text, and a
// swap of the two would pass unseen.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/config/storage.h"
#include "backend/data/database_file.h"
#include "backend/db/clock.h"
#include "backend/http/api_server.h"
#include "backend/service/backend_service.h"

namespace vendello::test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "vendello-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// The process's local time zone for the life of the object; the one before comes back after.
// Set it before any thread of the test starts: the C library reads TZ without a lock.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* before = std::getenv("TZ")) {
            m_before = before;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (m_before) {
            setenv("TZ", m_before->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> m_before;
};

// UTC+3 all year; the suite's default zone.
inline constexpr const char* kMoscow = "Europe/Moscow";
// UTC-5, and UTC-4 from 2026-03-08 02:00 (clocks jump to 03:00) to 2026-11-01 02:00.
inline constexpr const char* kNewYork = "America/New_York";
// UTC+9 all year.
inline constexpr const char* kTokyo = "Asia/Tokyo";

// The suite's zone: Moscow, or the one VENDELLO_TEST_ZONE names, so that the figures can be
// checked in zones on both sides of UTC.
inline const char* suite_zone() {
    const char* zone = std::getenv("VENDELLO_TEST_ZONE");
    return zone && *zone ? zone : kMoscow;
}

// A private installation: XDG_DATA_HOME and HOME point into a temporary directory.
class IsolatedTest : public ::testing::Test {
protected:
    IsolatedTest() {
        setenv("XDG_DATA_HOME", (m_dir.path() / "xdg").c_str(), 1);
        setenv("HOME", (m_dir.path() / "home").c_str(), 1);
        fs::create_directories(m_dir.path() / "home");
    }
    const fs::path& dir() const { return m_dir.path(); }
    // Where the program keeps app_config.json and, by default, its database.
    fs::path app_dir() const { return m_dir.path() / "xdg" / "Vendello"; }

private:
    LocalZone m_zone{suite_zone()};
    TempDir m_dir;
};

// A service over a fresh, empty, migrated database, with the clock fixed at a known moment:
// 2026-03-15 12:00:00 local time, which is 09:00:00 UTC.
class ServiceTest : public IsolatedTest {
protected:
    ServiceTest() {
        m_clock.set_fixed_local("2026-03-15 12:00:00");
        backend::Database db = backend::connect(db_file());
        backend::init_db(db);
        m_service = std::make_unique<backend::BackendService>(std::move(db), &m_clock);
    }
    fs::path db_file() const { return dir() / "shop.sqlite3"; }
    backend::BackendService& service() { return *m_service; }
    backend::ServiceClock& clock() { return m_clock; }
    // A second connection to the same file, for checking what was stored.
    backend::Database open_db() const { return backend::connect(db_file()); }

private:
    backend::ServiceClock m_clock;
    std::unique_ptr<backend::BackendService> m_service;
};

// A real server on an ephemeral loopback port over a fresh database (no demo data unless asked),
// its clock fixed as ServiceTest's.
class ServerTest : public IsolatedTest {
protected:
    explicit ServerTest(bool seed_demo = false) {
        m_clock.set_fixed_local("2026-03-15 12:00:00");
        backend::ApiServerOptions options;
        options.database = dir() / "shop.sqlite3";
        options.clock = &m_clock;
        options.seed_demo = seed_demo;
        options.workers = 16;
        m_server = std::make_unique<backend::ApiServer>(options);
        m_server->start_api_server("127.0.0.1", 0);
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
        m_client->set_keep_alive(true);
        m_client->set_read_timeout(30, 0);
    }
    ~ServerTest() override {
        m_client.reset();
        m_server->stop_api_server();
    }
    httplib::Client& http() { return *m_client; }
    backend::ApiServer& server() { return *m_server; }
    backend::BackendService& service() { return m_server->service(); }
    backend::ServiceClock& clock() { return m_clock; }
    fs::path db_file() const { return dir() / "shop.sqlite3"; }
    backend::Database open_db() const { return backend::connect(db_file()); }

    // Convenience: the JSON of a response body (null when it is not JSON).
    static nlohmann::json body_json(const httplib::Result& res) {
        if (!res) {
            return nullptr;
        }
        return nlohmann::json::parse(res->body, nullptr, false);
    }

private:
    backend::ServiceClock m_clock;
    std::unique_ptr<backend::ApiServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};

}  // namespace vendello::test
