#pragma once

// Sales made while the main PC did not answer, kept in a small SQLite file in the per-user
// directory until the main PC has stored them. A sale is written here, with full sync, before
// the cashier is told anything, and leaves only once the server's answer is in: a crash or a
// killed process at any point loses nothing, and the request id makes a resend store it once.
// Safe to use from the UI thread and from the runner's worker at once.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace vendello::app {

struct OutboxSale {
    std::int64_t id = 0;
    std::string request_id;
    // Local time the sale was made at the till ("YYYY-MM-DD HH:MM:SS").
    std::string made_at;
    // The body of POST /api/sales.
    nlohmann::json payload;
    // What the cashier reads in the list of sales the main PC refused: the lines and the sum
    // the till charged.
    std::string title;
    double total = 0;
    // Empty while queued; the server's message once it refused the sale.
    std::string refusal;
};

class SaleOutbox {
public:
    explicit SaleOutbox(std::filesystem::path path);
    ~SaleOutbox();
    SaleOutbox(const SaleOutbox&) = delete;
    SaleOutbox& operator=(const SaleOutbox&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Stores the sale (its id and refusal are not read); a second put under the same request id
    // keeps the first.
    void put(const OutboxSale& sale);
    // Queued sales in the order they were made, oldest first.
    std::vector<OutboxSale> queued(int limit) const;
    // Sales the server refused, oldest first, with its message.
    std::vector<OutboxSale> refused() const;
    int queued_count() const;
    int refused_count() const;

    // The server refused it: it stays, out of the queue, with the message.
    void refuse(std::int64_t id, const std::string& message);
    // Puts a refused sale back in the queue at its place (made_at order).
    void retry(std::int64_t id);
    // The server stored the sale, or the cashier deleted a refused one: it leaves the outbox.
    void remove(std::int64_t id);

private:
    void exec(const char* sql) const;
    int count(const char* sql) const;
    std::vector<OutboxSale> select(const char* sql, std::optional<int> limit) const;

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    mutable std::mutex m_mutex;
};

// sale_outbox.sqlite3 beside till.json.
std::filesystem::path sale_outbox_path();

// The workstation's outbox at that path, opened on first use from any thread. Opened again when
// the path has changed (a test's private installation); nothing may hold it across that.
SaleOutbox& sale_outbox();

}  // namespace vendello::app
