#include "backend/sales/sales_service.h"

#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "backend/catalog/menu_service.h"
#include "backend/db/secret_hash.h"
#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"
#include "backend/money/money_service.h"
#include "backend/sales/offline_sale.h"

namespace vendello::backend {

namespace {

constexpr std::size_t kRequestIdMaxChars = 100;
constexpr std::size_t kFingerprintBytes = 16;

struct ProductRow {
    std::int64_t id = 0;
    std::string name;
    double sale_price = 0;
    double purchase_price = 0;
    double stock = 0;
    std::string unit;
    bool is_service = false;
};

std::optional<ProductRow> find_product(Operation& op, std::int64_t id) {
    auto st = op.db().query(
        "SELECT id, name, sale_price, purchase_price, stock, unit, is_service FROM products "
        "WHERE id = ?",
        id);
    if (!st.step()) {
        return std::nullopt;
    }
    return ProductRow{
        st.int64("id"),   st.text("name"), st.real("sale_price"),        st.real("purchase_price"),
        st.real("stock"), st.text("unit"), stored_flag(st, "is_service")};
}

// A line as it will be stored.
struct LinePlan {
    std::optional<std::int64_t> product_id;
    std::string name;
    double qty = 0;
    double price = 0;
    double purchase_price = 0;
};

// How much each product has to give, summed over all lines, in the order first met.
class StockNeeds {
public:
    void add(std::int64_t product_id, double qty) {
        auto [it, inserted] = m_need.try_emplace(product_id, 0.0);
        if (inserted) {
            m_order.push_back(product_id);
        }
        it->second += qty;
    }
    const std::vector<std::int64_t>& order() const { return m_order; }
    double need(std::int64_t product_id) const { return m_need.at(product_id); }

private:
    std::map<std::int64_t, double> m_need;
    std::vector<std::int64_t> m_order;
};

// A quantity as a decimal with at least one digit after the point: 1 → "1.0", 2.5 → "2.5".
std::string qty_with_point(double qty) {
    std::string text = number_short(qty);
    if (text.find_first_of(".en") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// ", скидка 100 ₽"; whole roubles without grouping.
std::string discount_note(double discount) {
    if (discount <= 0) {
        return {};
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", discount);
    return std::string(", скидка ") + buf + " ₽";
}

std::string ids_json(const std::vector<std::int64_t>& ids) {
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(ids[i]);
    }
    return out + "]";
}

bool is_blank(std::string_view text, std::size_t pos, std::size_t& width) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        width = 1;
        return true;
    }
    // No-break space, which pasted texts carry.
    if (c == 0xC2 && pos + 1 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0xA0) {
        width = 2;
        return true;
    }
    return false;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool detail_names_sale(const std::string& detail, std::int64_t sale_id) {
    static const std::string kWord = "продажа";
    const std::string text = fold_case(detail);
    const std::string number = std::to_string(sale_id);
    for (std::size_t at = text.find(kWord); at != std::string::npos;
         at = text.find(kWord, at + 1)) {
        std::size_t pos = at + kWord.size();
        std::size_t width = 0;
        while (pos < text.size() && is_blank(text, pos, width)) {
            pos += width;
        }
        if (pos >= text.size() || text[pos] != '#') {
            continue;
        }
        ++pos;
        if (text.compare(pos, number.size(), number) != 0) {
            continue;
        }
        pos += number.size();
        if (pos >= text.size() || !is_digit(text[pos])) {
            return true;
        }
    }
    return false;
}

std::vector<SaleOut> read_sales(Operation& op, const std::vector<std::int64_t>& ids) {
    if (ids.empty()) {
        return {};
    }
    const std::string id_list = ids_json(ids);
    std::map<std::int64_t, SaleOut> sales;
    {
        auto st = op.db().query(
            "SELECT s.id, s.total, s.discount, s.profit, s.channel, s.payment_type, s.status, "
            "       s.client_id, c.name AS client_name, s.account_id, s.paid_amount, "
            "       s.returned_amount, s.created_at, COALESCE(s.stored_at, s.created_at) AS stored "
            "FROM sales s LEFT JOIN clients c ON c.id = s.client_id "
            "WHERE s.id IN (SELECT value FROM json_each(?))",
            id_list);
        while (st.step()) {
            SaleOut sale;
            sale.id = st.int64("id");
            sale.total = st.real("total");
            sale.discount = st.real("discount");
            sale.profit = st.real("profit");
            sale.channel = st.text("channel");
            sale.payment_type = st.opt_text("payment_type").value_or("cash");
            sale.status = st.text("status");
            sale.client_id = st.opt_int64("client_id");
            sale.client_name = st.opt_text("client_name");
            sale.account_id = st.opt_int64("account_id");
            sale.paid_amount = st.opt_real("paid_amount").value_or(0);
            sale.returned_amount = st.opt_real("returned_amount").value_or(0);
            sale.created_at = st.text("stored");
            sale.made_at = st.text("created_at");
            sale.debt_remaining = sale_debt_remaining(sale.status, sale.payment_type, sale.total,
                                                      sale.paid_amount, sale.returned_amount);
            sales.emplace(sale.id, std::move(sale));
        }
    }

    std::map<std::int64_t, double> returned;
    {
        auto st = op.db().query(
            "SELECT ri.sale_item_id, SUM(ri.qty) FROM return_items ri "
            "JOIN returns r ON r.id = ri.return_id "
            "WHERE r.sale_id IN (SELECT value FROM json_each(?)) GROUP BY ri.sale_item_id",
            id_list);
        while (st.step()) {
            returned[st.int64(0)] = st.opt_real(1).value_or(0);
        }
    }
    {
        auto st = op.db().query(
            "SELECT id, sale_id, product_id, name, qty, price, purchase_price FROM sale_items "
            "WHERE sale_id IN (SELECT value FROM json_each(?)) ORDER BY id",
            id_list);
        while (st.step()) {
            SaleLineOut line;
            line.id = st.int64("id");
            line.sale_id = st.int64("sale_id");
            line.product_id = st.opt_int64("product_id");
            line.name = st.text("name");
            line.qty = st.real("qty");
            line.price = st.real("price");
            line.purchase_price = st.real("purchase_price");
            const auto it = returned.find(line.id);
            line.returned_qty = it == returned.end() ? 0 : it->second;
            line.returnable_qty = std::max(0.0, line.qty - line.returned_qty);
            const auto sale = sales.find(line.sale_id);
            if (sale != sales.end()) {
                sale->second.items.push_back(std::move(line));
            }
        }
    }

    std::vector<SaleOut> out;
    out.reserve(ids.size());
    for (std::int64_t id : ids) {
        const auto it = sales.find(id);
        if (it != sales.end()) {
            out.push_back(it->second);
        }
    }
    return out;
}

std::optional<SaleRequest> sale_request(const std::optional<std::string>& request_id,
                                        std::string_view road, std::string_view request_text) {
    if (!request_id || request_id->empty()) {
        return std::nullopt;
    }
    if (char_count(*request_id) > kRequestIdMaxChars) {
        throw LimitError("request_id: не длиннее " + std::to_string(kRequestIdMaxChars) +
                         " символов");
    }
    ensure_sodium();
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, kFingerprintBytes);
    // The road is a fixed word and a number, so a line break cannot occur in it.
    const std::string head = std::string(road) + "\n";
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(head.data()),
                              head.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(request_text.data()),
                              request_text.size());
    unsigned char digest[kFingerprintBytes];
    crypto_generichash_final(&state, digest, sizeof digest);
    char hex[kFingerprintBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return SaleRequest{*request_id, hex};
}

std::optional<std::int64_t> sale_of_request(Operation& op,
                                            const std::optional<SaleRequest>& request) {
    if (!request) {
        return std::nullopt;
    }
    auto st = op.db().query("SELECT sale_id, fingerprint FROM sale_requests WHERE request_id = ?",
                            request->id);
    if (!st.step()) {
        return std::nullopt;
    }
    const auto stored = st.opt_text("fingerprint");
    if (stored && *stored != request->fingerprint) {
        throw ConflictError("Этот request_id уже использован для другого запроса");
    }
    return st.int64("sale_id");
}

void remember_sale_request(Operation& op, const std::optional<SaleRequest>& request,
                           std::int64_t sale_id) {
    if (request) {
        op.db().run("INSERT INTO sale_requests (request_id, sale_id, fingerprint) VALUES (?, ?, ?)",
                    request->id, sale_id, request->fingerprint);
    }
}

SalesService::SalesService(ServiceCore& core, MoneyService& money, MenuService& menu)
    : m_core(core), m_money(money), m_menu(menu) {}

SaleOut SalesService::create_sale(const SaleCreate& in, bool* repeated) {
    Operation op(m_core);
    SaleOut out = create_sale_in(op, in, repeated);
    op.commit();
    return out;
}

SaleOut SalesService::create_sale_in(Operation& op, const SaleCreate& in, bool* repeated) {
    SaleCreate asked = in;
    asked.request_id.reset();
    // A workstation that lost the answer sends the same sale again later with its moment: it is
    // still the same request.
    asked.made_at.reset();
    const auto request = sale_request(in.request_id, "sale", write_record_text(asked));
    const auto stored = sale_of_request(op, request);
    if (repeated) {
        *repeated = stored.has_value();
    }
    if (stored) {
        return *get_sale_in(op, *stored);
    }
    // ---- checks: nothing is written until all of them have passed ----
    std::string payment_type = fold_case(in.payment_type);
    if (payment_type.empty()) {
        payment_type = "cash";
    }
    if (payment_type != "cash" && payment_type != "credit") {
        throw RuleError("payment_type должен быть cash или credit");
    }
    const bool credit = payment_type == "credit";
    // A client id of 0 means no client.
    const std::optional<std::int64_t> client_id =
        in.client_id && *in.client_id != 0 ? in.client_id : std::nullopt;
    if (credit && !client_id) {
        throw RuleError("Для продажи в долг выберите клиента");
    }
    // Checked here so that an unknown id is a clear refusal, not a foreign-key failure.
    std::optional<std::string> client_name;
    if (client_id) {
        client_name = op.db().scalar_text("SELECT name FROM clients WHERE id = ?", *client_id);
        if (!client_name) {
            throw RuleError("Клиент не найден");
        }
    }
    const std::string now = op.clock().local_now();
    std::string created_at = now;
    std::optional<std::string> stored_at;
    std::optional<std::int64_t> shift_id = in.shift_id;
    if (in.made_at) {
        created_at = offline_sale_moment(op, *in.made_at);
        stored_at = now;
        shift_id = offline_sale_shift(op, in.shift_id);
    } else if (in.shift_id &&
               !op.db().scalar_int("SELECT 1 FROM shifts WHERE id = ?", *in.shift_id)) {
        throw RuleError("Смена не найдена");
    }
    if (in.items.empty()) {
        throw RuleError("Чек пуст");
    }

    std::vector<LinePlan> lines;
    StockNeeds needs;
    double total = 0;
    double profit = 0;
    for (const SaleItemIn& item : in.items) {
        if (item.qty <= 0) {
            throw RuleError("Количество должно быть больше нуля");
        }
        if (item.dish_id) {
            const auto dish = m_menu.dish_for_sale(op, *item.dish_id);
            if (!dish || !dish->is_active) {
                throw RuleError("Блюдо #" + std::to_string(*item.dish_id) + " не найдено");
            }
            if (dish->ingredients.empty()) {
                throw RuleError("У блюда «" + dish->name + "» нет ингредиентов");
            }
            for (const DishIngredientNeed& ingredient : dish->ingredients) {
                needs.add(ingredient.product_id,
                          ingredient_stock_qty(ingredient.unit, ingredient.grams) * item.qty);
            }
            lines.push_back({std::nullopt, dish->name, item.qty, dish->sale_price, dish->cost});
            check_money_figure("Сумма строки «" + dish->name + "»", dish->sale_price * item.qty);
            total += dish->sale_price * item.qty;
            profit += (dish->sale_price - dish->cost) * item.qty;
            continue;
        }
        if (!item.product_id) {
            throw RuleError("Укажите товар или блюдо");
        }
        const auto product = find_product(op, *item.product_id);
        if (!product) {
            throw RuleError("Товар " + std::to_string(*item.product_id) + " не найден");
        }
        lines.push_back(
            {product->id, product->name, item.qty, product->sale_price, product->purchase_price});
        check_money_figure("Сумма строки «" + product->name + "»", product->sale_price * item.qty);
        total += product->sale_price * item.qty;
        profit += (product->sale_price - product->purchase_price) * item.qty;
        if (!product->is_service) {
            needs.add(product->id, item.qty);
        }
    }

    std::vector<std::pair<std::int64_t, double>> stock_takes;
    for (std::int64_t product_id : needs.order()) {
        const auto product = find_product(op, product_id);
        if (!product) {
            throw RuleError("Товар " + std::to_string(product_id) + " не найден");
        }
        if (product->is_service) {
            continue;
        }
        const double need = needs.need(product_id);
        if (product->stock + kMoneyTolerance < need) {
            const std::string unit = trim(product->unit).empty() ? "шт" : product->unit;
            throw RuleError("Недостаточно «" + product->name +
                            "» на складе. Доступно: " + number_short(product->stock) + " " + unit +
                            ", нужно: " + number_short(need) + " " + unit);
        }
        stock_takes.emplace_back(product_id, need);
    }

    check_money_figure("Сумма чека", total);
    const double discount = std::max(0.0, in.discount);
    if (discount > total + kMoneyTolerance) {
        throw RuleError("Скидка больше суммы чека");
    }
    const double total_after = std::max(0.0, total - discount);
    if (total > 0 && discount > 0) {
        profit *= total_after / total;
    }

    std::optional<AccountRef> account;
    if (!credit) {
        if (in.account_id) {
            account = MoneyService::active_account(op, *in.account_id);
            if (!account) {
                throw RuleError("Выбранный счёт не найден");
            }
        } else {
            account = MoneyService::default_account(op);
            if (!account) {
                throw RuleError("Нет активного счёта. Создайте счёт во вкладке «Баланс».");
            }
        }
    }

    std::string channel = in.channel;
    if (credit) {
        if (fold_case(channel).find("долг") == std::string::npos) {
            channel = trim(channel).empty() ? "В долг" : channel + " · В долг";
        }
    } else if (channel.find(account->name) == std::string::npos) {
        channel = trim(channel).empty() ? account->name : channel + " · " + account->name;
    }
    const std::string status = credit ? "credit" : "completed";

    // ---- writes ----
    for (const auto& [product_id, need] : stock_takes) {
        op.db().run("UPDATE products SET stock = stock - ?, updated_at = ? WHERE id = ?", need, now,
                    product_id);
    }
    std::optional<std::int64_t> account_id;
    if (account) {
        account_id = account->id;
    }
    op.db().run(
        "INSERT INTO sales (shift_id, client_id, account_id, total, discount, profit, channel, "
        "payment_type, status, created_at, paid_amount, returned_amount, stored_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)",
        shift_id, client_id, account_id, total_after, discount, profit, channel, payment_type,
        status, created_at, stored_at);
    const std::int64_t sale_id = op.db().last_insert_id();
    remember_sale_request(op, request, sale_id);
    for (const LinePlan& line : lines) {
        op.db().run(
            "INSERT INTO sale_items (sale_id, product_id, name, qty, price, purchase_price) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            sale_id, line.product_id, line.name, line.qty, line.price, line.purchase_price);
    }

    const std::string title = lines.size() == 1
                                  ? lines.front().name + " × " + qty_with_point(lines.front().qty)
                                  : "Продажа (" + std::to_string(lines.size()) + " позиций)";
    const std::string note = discount_note(discount);
    const std::string number = std::to_string(sale_id);
    if (account) {
        MoneyService::change_balance(op, account->id, total_after);
        write_journal(op, {account->id, "income", title, "Продажа #" + number + note, total_after,
                           created_at});
    } else {
        write_journal(
            op, {std::nullopt, "income", title,
                 "В долг · " + client_name.value_or("клиент") + " · продажа #" + number + note,
                 total_after, created_at});
    }
    return *get_sale_in(op, sale_id);
}

std::optional<SaleOut> SalesService::get_sale(std::int64_t sale_id) {
    Operation op(m_core, Operation::Kind::read);
    return get_sale_in(op, sale_id);
}

std::optional<SaleOut> SalesService::get_sale_in(Operation& op, std::int64_t sale_id) {
    auto sales = read_sales(op, {sale_id});
    if (sales.empty()) {
        return std::nullopt;
    }
    return std::move(sales.front());
}

bool SalesService::delete_sale(std::int64_t sale_id) {
    Operation op(m_core);
    auto st = op.db().query(
        "SELECT payment_type, account_id, total, paid_amount, returned_amount FROM sales "
        "WHERE id = ?",
        sale_id);
    if (!st.step()) {
        return false;
    }
    const std::string payment_type = st.opt_text("payment_type").value_or("cash");
    const std::optional<std::int64_t> account_id = st.opt_int64("account_id");
    const double total = st.real("total");
    const double paid = st.opt_real("paid_amount").value_or(0);
    const double returned = st.opt_real("returned_amount").value_or(0);
    // Deleting gives back the full sold quantities and takes the full total off the account;
    // after a return or a debt payment that would count goods and money twice, and the
    // payments' accounts are known only from journal texts. Such a sale stays.
    const bool has_returns =
        op.db().scalar_int("SELECT 1 FROM returns WHERE sale_id = ? LIMIT 1", sale_id).has_value();
    if (has_returns || paid > 0 || returned > 0) {
        throw RuleError("Нельзя удалить продажу, по которой были возвраты или погашения долга");
    }

    const std::string stamp = op.clock().local_now();
    op.db().run(
        "UPDATE products SET stock = stock + (SELECT COALESCE(SUM(i.qty), 0) FROM sale_items i "
        "                                     WHERE i.sale_id = ?1 AND i.product_id = "
        "products.id), "
        "       updated_at = ?2 "
        "WHERE is_service = 0 AND id IN (SELECT product_id FROM sale_items WHERE sale_id = ?1)",
        sale_id, stamp);
    if (payment_type == "cash" && account_id) {
        MoneyService::change_balance(op, *account_id, -total);
    }

    // Pre-filter by "#<number>", then match the exact pattern so that sale 12 never takes the
    // rows of sale 120.
    std::vector<std::int64_t> rows;
    {
        auto journal = op.db().query("SELECT id, detail FROM operations WHERE instr(detail, ?) > 0",
                                     "#" + std::to_string(sale_id));
        while (journal.step()) {
            if (detail_names_sale(journal.text(1), sale_id)) {
                rows.push_back(journal.int64(0));
            }
        }
    }
    for (std::int64_t row : rows) {
        op.db().run("DELETE FROM operations WHERE id = ?", row);
    }
    op.db().run("DELETE FROM sale_items WHERE sale_id = ?", sale_id);
    op.db().run("DELETE FROM sales WHERE id = ?", sale_id);
    op.commit();
    return true;
}

}  // namespace vendello::backend
