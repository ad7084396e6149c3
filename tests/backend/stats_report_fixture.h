#pragma once

// Rows for the statistics and report tests, written with plain SQL the way the other domains
// store them, so every total can be worked out by hand.

#include <cstdint>
#include <optional>
#include <string>

#include "backend/test_support.h"
#include "backend/wire/records.h"

namespace vendello::test {

using Id = std::int64_t;
using OptId = std::optional<Id>;

class StatsReportTest : public ServiceTest {
protected:
    backend::Database& db() { return service().core().db(); }

    // Ask straight after the insert concerned: the next insert on this connection changes the
    // answer.
    Id insert_id() { return db().last_insert_id(); }

    Id add_category(const std::string& name) {
        db().run("INSERT INTO categories (name) VALUES (?)", name);
        return insert_id();
    }
    Id add_product(const std::string& name, double purchase, double sale, double stock,
                   bool service = false, OptId category = std::nullopt,
                   const std::string& unit = "шт", bool active = true) {
        db().run(
            "INSERT INTO products (sku, name, category_id, purchase_price, sale_price, stock, "
            "unit, is_service, is_active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            "SKU-" + std::to_string(++m_sku), name, category, purchase, sale, stock, unit,
            service ? 1 : 0, active ? 1 : 0);
        return insert_id();
    }
    Id add_client(const std::string& name, std::optional<std::string> phone = std::nullopt) {
        db().run("INSERT INTO clients (name, phone, created_at) VALUES (?, ?, ?)", name, phone,
                 "2026-01-01 10:00:00");
        return insert_id();
    }
    Id add_account(const std::string& name, const std::string& kind = "cash") {
        db().run("INSERT INTO accounts (name, kind) VALUES (?, ?)", name, kind);
        return insert_id();
    }
    // A sale as create_sale stores it; totals are given, the lines are added separately.
    Id add_sale(const std::string& at, double total, double profit,
                const std::string& status = "completed", OptId client = std::nullopt,
                double paid = 0) {
        const std::string payment = status == "credit" ? "credit" : "cash";
        db().run(
            "INSERT INTO sales (client_id, total, profit, payment_type, status, created_at, "
            "paid_amount) VALUES (?, ?, ?, ?, ?, ?, ?)",
            client, total, profit, payment, status, at, paid);
        return insert_id();
    }
    Id add_line(Id sale, OptId product, const std::string& name, double qty, double price,
                double purchase = 0) {
        db().run(
            "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            sale, product, name, qty, price, purchase);
        return insert_id();
    }
    Id add_return(Id sale, Id line, double qty, double amount, const std::string& at) {
        db().run(
            "INSERT INTO returns (sale_id, amount, refund_cash, created_at) VALUES (?, ?, ?, ?)",
            sale, amount, amount, at);
        const Id id = insert_id();
        db().run(
            "INSERT INTO return_items (return_id, sale_item_id, name, qty, price) "
            "SELECT ?, id, name, ?, price FROM sale_items WHERE id = ?",
            id, qty, line);
        db().run("UPDATE sales SET returned_amount = returned_amount + ? WHERE id = ?", amount,
                 sale);
        return id;
    }
    Id add_operation(const std::string& at, const std::string& kind, const std::string& title,
                     std::optional<std::string> detail, double amount,
                     OptId account = std::nullopt) {
        db().run(
            "INSERT INTO operations (account_id, kind, title, detail, amount, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            account, kind, title, detail, amount, at);
        return insert_id();
    }
    Id add_expense(const std::string& at, const std::string& category, const std::string& name,
                   double amount, double qty = 1, std::optional<std::string> sku = std::nullopt,
                   OptId account = std::nullopt) {
        db().run(
            "INSERT INTO expenses (category, name, sku, amount, qty, account_id, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            category, name, sku, amount, qty, account, at);
        return insert_id();
    }
    Id add_order(const std::string& at, const std::string& status, double total,
                 OptId sale = std::nullopt) {
        db().run(
            "INSERT INTO kiosk_orders (number, sale_id, status, total, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            ++m_order_number, sale, status, total, at, at);
        return insert_id();
    }
    Id add_order_item(Id order, const std::string& name, double qty, double price = 10) {
        db().run("INSERT INTO kiosk_order_items (order_id, name, qty, price) VALUES (?, ?, ?, ?)",
                 order, name, qty, price);
        return insert_id();
    }
    Id add_task(const std::string& at, const std::string& status, bool active,
                std::optional<std::string> completed_at = std::nullopt) {
        db().run(
            "INSERT INTO tasks (number, title, status, is_active, created_at, completed_at) "
            "VALUES (?, 'Задача', ?, ?, ?, ?)",
            ++m_task_number, status, active ? 1 : 0, at, completed_at);
        return insert_id();
    }
    Id add_supply(const std::string& product_name, double qty, const std::string& status,
                  std::optional<std::string> accepted_at) {
        db().run(
            "INSERT INTO supply_orders (product_name, qty, status, accepted_at) "
            "VALUES (?, ?, ?, ?)",
            product_name, qty, status, accepted_at);
        return insert_id();
    }

    // A report as the API writes it; the period is the whole of March 2026 unless given.
    backend::ordered_json report(const std::string& key,
                                 std::optional<std::string> from = "2026-03-01",
                                 std::optional<std::string> to = "2026-03-31") {
        return backend::write_record(service().reports().build_report(key, from, to));
    }

    // Ordered JSON compares keys in sequence too, so the expected text must list fields in the
    // order the report writes them.
    static backend::ordered_json rows_of(const char* text) {
        return backend::ordered_json::parse(text);
    }

private:
    // GoogleTest builds a new fixture object for each test, so the counters start again and the
    // first number used is 1.
    int m_sku = 0;
    int m_order_number = 0;
    int m_task_number = 0;
};

}  // namespace vendello::test
