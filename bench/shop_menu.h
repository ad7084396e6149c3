#pragma once

// The large shop's café menu: a few hundred dishes made of its own goods. The generator adds
// them to a new shop; the screen bench adds them to a copy of an older shop that has none.
// Deterministic: the same shop gets the same dishes.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/db/sqlite_db.h"

namespace vendello::bench {

inline constexpr int kShopDishes = 300;

// Adds the dishes unless the shop has some; returns how many it added.
inline int add_menu_dishes_if_none(vendello::backend::Database& db) {
    if (db.scalar_int("SELECT COUNT(*) FROM menu_dishes").value_or(0) > 0) {
        return 0;
    }
    std::vector<std::int64_t> goods;
    {
        auto st = db.query(
            "SELECT id FROM products WHERE is_active = 1 AND is_service = 0 AND is_kit = 0 "
            "AND stock > 0 ORDER BY id LIMIT 5000");
        while (st.step()) {
            goods.push_back(st.int64(0));
        }
    }
    if (goods.empty()) {
        return 0;
    }
    const char* const kKinds[] = {"Салат",    "Суп",     "Паста", "Омлет",    "Бургер",
                                  "Сэндвич",  "Пицца",   "Латте", "Капучино", "Смузи",
                                  "Блинчики", "Сырники", "Каша",  "Ролл",     "Чизкейк"};
    const char* const kStyles[] = {"Цезарь",       "с курицей", "овощной",   "фирменный",
                                   "классический", "острый",    "сырный",    "грибной",
                                   "по-домашнему", "с лососем", "ванильный", "ягодный"};
    std::mt19937_64 rng(20261214);
    const auto uniform = [&rng](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(rng);
    };
    vendello::backend::Transaction tx(db);
    auto dish = db.prepare(
        "INSERT INTO menu_dishes (name, sale_price, note, is_active, created_at, updated_at) "
        "VALUES (?, ?, ?, 1, '2026-12-01 10:00:00', '2026-12-01 10:00:00')");
    auto item = db.prepare(
        "INSERT OR IGNORE INTO menu_dish_ingredients (dish_id, product_id, grams) "
        "VALUES (?, ?, ?)");
    for (int i = 1; i <= kShopDishes; ++i) {
        const std::string name = std::string(kKinds[uniform(0, 14)]) + " " +
                                 kStyles[uniform(0, 11)] + " №" + std::to_string(i);
        dish.bind_all(name, static_cast<double>(uniform(15, 90) * 10),
                      i % 7 == 0 ? std::optional<std::string>("Сезонное") : std::nullopt);
        dish.run();
        dish.reset();
        const std::int64_t dish_id = db.last_insert_id();
        const int count = uniform(2, 6);
        for (int k = 0; k < count; ++k) {
            const auto product =
                goods[static_cast<std::size_t>(uniform(0, static_cast<int>(goods.size()) - 1))];
            item.bind_all(dish_id, product, static_cast<double>(uniform(5, 300)));
            item.run();
            item.reset();
        }
    }
    tx.commit();
    return kShopDishes;
}

}  // namespace vendello::bench
