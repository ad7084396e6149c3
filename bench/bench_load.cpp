#include "bench_load.h"

#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <httplib.h>

namespace vendello::bench {

namespace {

// Cyrillic and Latin fragments alternate, so the searches exercise both alphabets.
const char* const kSearches[] = {"абе", "ush", "чех", "max", "кла", "pro", "сок", "air"};

// Draws one or two lines of one unit. Both may name the same product, and the list must not be
// empty, since the index range ends at its size minus one.
std::string sale_body(std::mt19937& rng, const std::vector<std::int64_t>& products) {
    std::uniform_int_distribution<std::size_t> pick(0, products.size() - 1);
    const int lines = std::uniform_int_distribution<int>(1, 2)(rng);
    std::string body = R"({"payment_type":"cash","channel":"Касса","items":[)";
    for (int i = 0; i < lines; ++i) {
        body += (i ? "," : "") + std::string(R"({"product_id":)") +
                std::to_string(products[pick(rng)]) + R"(,"qty":1})";
    }
    return body + "]}";
}

}  // namespace

LoadResult run_load(const ServerProcess& server, int clients, double seconds, bool writes_only,
                    const std::vector<std::int64_t>& products,
                    const std::vector<std::string>& beside) {
    std::mutex merge;
    LoadResult result;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    const auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto client = server.client();
            client->set_read_timeout(10);
            std::mt19937 rng(1000 + c);
            std::uniform_int_distribution<int> percent(0, 99);
            std::uniform_int_distribution<std::size_t> pick(0, products.size() - 1);
            LoadResult mine;
            while (Clock::now() < deadline) {
                const int roll = writes_only ? 0 : percent(rng);
                const bool write = roll < 25;
                const auto start = Clock::now();
                const int expected = write ? 201 : 200;
                const httplib::Result res = [&] {
                    if (write) {
                        return client->Post("/api/sales", sale_body(rng, products),
                                            "application/json");
                    }
                    if (roll < 45) {
                        return client->Get(std::string("/api/products?q=") +
                                           encode(kSearches[roll % 8]));
                    }
                    if (roll < 65) {
                        return client->Get("/api/products/" + std::to_string(products[pick(rng)]));
                    }
                    if (roll < 80) {
                        return client->Get("/api/sales?limit=20");
                    }
                    if (roll < 90) {
                        return client->Get("/api/shifts/current");
                    }
                    return client->Get("/api/stats/dashboard?period=day");
                }();
                mine.all.add_since(start);
                if (write) {
                    mine.writes.add_since(start);
                }
                // A refused sale of a product that ran out is an answer, not a failure.
                const bool refused_sale = write && res && res->status == 400;
                if (!res || (res->status != expected && !refused_sale)) {
                    ++mine.errors;
                }
            }
            std::lock_guard lock(merge);
            result.all.merge(mine.all);
            result.writes.merge(mine.writes);
            result.errors += mine.errors;
        });
    }
    if (!beside.empty()) {
        threads.emplace_back([&] {
            auto client = server.client();
            Samples mine;
            std::size_t errors = 0;
            for (std::size_t i = 0; Clock::now() < deadline; ++i) {
                const auto start = Clock::now();
                const httplib::Result res = client->Get(beside[i % beside.size()]);
                mine.add_since(start);
                if (!res || res->status != 200) {
                    ++errors;
                }
            }
            std::lock_guard lock(merge);
            result.beside.merge(mine);
            result.errors += errors;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

}  // namespace vendello::bench
