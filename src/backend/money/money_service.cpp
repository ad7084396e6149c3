#include "backend/money/money_service.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "backend/db/schema.h"
#include "backend/db/service_helpers.h"
#include "backend/db/text_fold.h"

namespace vendello::backend {

namespace {

// An account with its all-time inflow and outflow, read from the totals the file keeps.
constexpr std::string_view kAccountKept =
    "SELECT a.id, a.name, a.kind, a.balance, a.is_active, "
    "COALESCE((SELECT total FROM account_flows f "
    "          WHERE f.account_id = a.id AND f.kind = 'income'), 0) AS inflow, "
    "COALESCE((SELECT total FROM account_flows f "
    "          WHERE f.account_id = a.id AND f.kind = 'expense'), 0) AS outflow "
    "FROM accounts a ";
// The same summed over the journal, for a file that keeps no totals (an import until the next
// start).
constexpr std::string_view kAccountSummed =
    "SELECT a.id, a.name, a.kind, a.balance, a.is_active, "
    "COALESCE((SELECT SUM(amount) FROM operations o "
    "          WHERE o.account_id = a.id AND o.kind = 'income'), 0) AS inflow, "
    "COALESCE((SELECT SUM(amount) FROM operations o "
    "          WHERE o.account_id = a.id AND o.kind = 'expense'), 0) AS outflow "
    "FROM accounts a ";

std::string account_select(Operation& op) {
    return std::string(keeps_derived_data(op.db()) ? kAccountKept : kAccountSummed);
}

AccountOut read_account(const Statement& row) {
    AccountOut out;
    out.id = row.int64("id");
    out.name = row.text("name");
    out.kind = row.text("kind");
    out.balance = row.real("balance");
    out.is_active = stored_flag(row, "is_active");
    out.inflow = row.real("inflow");
    out.outflow = row.real("outflow");
    return out;
}

AccountRef read_account_ref(const Statement& row) {
    return {row.int64("id"), row.text("name"), row.text("kind"), row.real("balance")};
}

std::string insufficient_funds(const AccountRef& account) {
    return "Недостаточно средств на «" + account.name +
           "». Доступно: " + money_plain(account.balance);
}

}  // namespace

MoneyService::MoneyService(ServiceCore& core) : m_core(core) {}

// ---- clients ----

double sale_debt_remaining(std::string_view status, std::string_view payment_type, double total,
                           double paid_amount, double returned_amount) {
    if (status == "credit" || (payment_type == "credit" && status != "returned")) {
        return std::max(0.0, total - paid_amount - returned_amount);
    }
    return 0;
}

namespace {

// Clients with their figures, by name: the sales' turnover and count added up through the
// client index alone, the debts from the few credit sales (a partial index holds them), each in
// one grouped pass. `client_id` narrows both passes to one client.
std::vector<ClientOut> read_clients(Operation& op, const std::string& q,
                                    std::optional<std::int64_t> client_id) {
    std::map<std::int64_t, double> debts;
    {
        const std::string sql =
            "SELECT client_id, status, payment_type, total, paid_amount, returned_amount "
            "FROM sales WHERE (status = 'credit' OR payment_type = 'credit') "
            "AND client_id IS NOT NULL" +
            std::string(client_id ? " AND client_id = ?1" : "");
        auto st = client_id ? op.db().query(sql, *client_id) : op.db().query(sql);
        while (st.step()) {
            debts[st.int64(0)] +=
                sale_debt_remaining(st.text(1), st.text(2), st.real(3), st.opt_real(4).value_or(0),
                                    st.opt_real(5).value_or(0));
        }
    }
    const std::string sql =
        "SELECT c.id, c.name, c.phone, c.email, c.note, "
        "       COALESCE(t.turnover, 0) AS turnover, COALESCE(t.orders_count, 0) AS orders_count "
        "FROM clients c "
        "LEFT JOIN (SELECT client_id, SUM(total) AS turnover, COUNT(*) AS orders_count "
        "           FROM sales WHERE client_id IS NOT NULL" +
        std::string(client_id ? " AND client_id = ?2" : "") +
        " GROUP BY client_id) t ON t.client_id = c.id "
        "WHERE (?1 = '' OR casefold(c.name) LIKE '%' || casefold(?1) || '%' "
        "       OR c.phone LIKE '%' || ?1 || '%')" +
        (client_id ? " AND c.id = ?2" : "") + " ORDER BY c.name COLLATE russian, c.id";
    auto st = client_id ? op.db().query(sql, q, *client_id) : op.db().query(sql, q);
    std::vector<ClientOut> out;
    while (st.step()) {
        ClientOut client;
        client.id = st.int64("id");
        client.name = st.text("name");
        client.phone = st.opt_text("phone");
        client.email = st.opt_text("email");
        client.note = st.opt_text("note");
        client.turnover = st.real("turnover");
        client.orders_count = st.int64("orders_count");
        if (const auto debt = debts.find(client.id); debt != debts.end()) {
            client.debt = debt->second;
        }
        out.push_back(std::move(client));
    }
    return out;
}

}  // namespace

std::vector<ClientOut> MoneyService::list_clients(const std::string& q) {
    Operation op(m_core, Operation::Kind::read);
    return read_clients(op, q, std::nullopt);
}

ClientOut MoneyService::create_client(const ClientCreate& in) {
    Operation op(m_core);
    op.db().run("INSERT INTO clients (name, phone, email, note, created_at) VALUES (?, ?, ?, ?, ?)",
                in.name, in.phone, in.email, in.note, op.clock().local_now());
    ClientOut out;
    out.id = op.db().last_insert_id();
    out.name = in.name;
    out.phone = in.phone;
    out.email = in.email;
    out.note = in.note;
    op.commit();
    return out;
}

std::optional<ClientOut> MoneyService::update_client(std::int64_t client_id,
                                                     const ClientUpdate& in) {
    Operation op(m_core);
    std::vector<ClientOut> found = read_clients(op, "", client_id);
    if (found.empty()) {
        return std::nullopt;
    }
    ClientOut& client = found.front();
    if (in.name) {
        client.name = in.name.value.value_or(client.name);
    }
    for (auto [patch, stored] :
         {std::pair{&in.phone, &client.phone}, std::pair{&in.email, &client.email},
          std::pair{&in.note, &client.note}}) {
        if (*patch) {
            *stored = patch->value;
        }
    }
    op.db().run("UPDATE clients SET name = ?, phone = ?, email = ?, note = ? WHERE id = ?",
                client.name, client.phone, client.email, client.note, client_id);
    op.commit();
    return std::move(client);
}

std::optional<ClientOut> MoneyService::get_client(std::int64_t client_id) {
    Operation op(m_core, Operation::Kind::read);
    std::vector<ClientOut> found = read_clients(op, "", client_id);
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

bool MoneyService::delete_client(std::int64_t client_id) {
    Operation op(m_core);
    op.db().run("DELETE FROM clients WHERE id = ?", client_id);
    const bool removed = op.db().changes() > 0;
    op.commit();
    return removed;
}

ClientSummaryOut MoneyService::client_summary() {
    Operation op(m_core, Operation::Kind::read);
    auto st = op.db().query(
        "SELECT (SELECT COUNT(*) FROM clients), "
        "       (SELECT COALESCE(SUM(total), 0) FROM sales WHERE client_id IS NOT NULL)");
    st.step();
    return {st.int64(0), st.real(1)};
}

// ---- accounts ----

std::vector<AccountOut> MoneyService::list_accounts() {
    Operation op(m_core, Operation::Kind::read);
    auto st = op.db().query(account_select(op) + "WHERE a.is_active = 1 ORDER BY a.id");
    std::vector<AccountOut> out;
    while (st.step()) {
        out.push_back(read_account(st));
    }
    return out;
}

std::optional<AccountOut> MoneyService::account_out(Operation& op, std::int64_t account_id) {
    auto st = op.db().query(account_select(op) + "WHERE a.id = ?", account_id);
    if (!st.step()) {
        return std::nullopt;
    }
    return read_account(st);
}

AccountOut MoneyService::create_account(const AccountCreate& in) {
    Operation op(m_core);
    std::string kind = fold_case(in.kind);
    if (kind.empty()) {
        kind = "cash";
    }
    if (kind != "cash" && kind != "bank") {
        throw RuleError("Тип счёта: cash или bank");
    }
    const std::string name = trim(in.name);
    if (name.empty()) {
        throw RuleError("Укажите название счёта");
    }
    const double balance = std::max(0.0, in.balance);
    const bool taken = op.db()
                           .scalar_int(
                               "SELECT 1 FROM accounts "
                               "WHERE is_active = 1 AND casefold(name) = casefold(?) LIMIT 1",
                               name)
                           .has_value();
    if (taken) {
        throw RuleError("Счёт с таким названием уже есть");
    }

    op.db().run("INSERT INTO accounts (name, kind, balance, is_active) VALUES (?, ?, ?, 1)", name,
                kind, balance);
    const std::int64_t id = op.db().last_insert_id();
    if (balance > 0) {
        write_journal(op, {id, "income", "Начальный баланс", "Счёт «" + name + "»", balance,
                           op.clock().local_now()});
    }
    AccountOut out = *account_out(op, id);
    op.commit();
    return out;
}

bool MoneyService::delete_account(std::int64_t account_id) {
    Operation op(m_core);
    const auto account = active_account(op, account_id);
    if (account && std::abs(account->balance) > kMoneyTolerance) {
        throw RuleError("Нельзя скрыть счёт «" + account->name + "»: его баланс " +
                        (account->balance < 0 ? "-" : "") + money_plain(account->balance) +
                        ". Сначала переведите деньги на другой счёт.");
    }
    op.db().run("UPDATE accounts SET is_active = 0 WHERE id = ? AND is_active = 1", account_id);
    const bool retired = op.db().changes() > 0;
    op.commit();
    return retired;
}

AccountOut MoneyService::adjust_account(std::int64_t account_id, const AccountAdjust& in) {
    Operation op(m_core);
    const auto account = active_account(op, account_id);
    if (!account) {
        throw RuleError("Счёт не найден");
    }
    const double amount = in.amount.value_or(0);
    if (amount == 0) {
        throw RuleError("Укажите сумму не равную нулю");
    }
    if (account->balance + amount < 0) {
        throw RuleError("Баланс не может быть отрицательным");
    }

    change_balance(op, account->id, amount);
    const std::string comment = trim(in.comment);
    const bool income = amount > 0;
    write_journal(op, {account->id, income ? "income" : "expense",
                       income ? "Пополнение счёта" : "Списание со счёта",
                       comment.empty() ? "Корректировка · " + account->name : comment,
                       std::abs(amount), op.clock().local_now()});
    AccountOut out = *account_out(op, account->id);
    op.commit();
    return out;
}

TransferOut MoneyService::transfer(const AccountTransfer& in) {
    Operation op(m_core);
    if (in.from_account_id == in.to_account_id) {
        throw RuleError("Выберите разные счета для перевода");
    }
    const double amount = in.amount.value_or(0);
    if (amount <= 0) {
        throw RuleError("Сумма перевода должна быть больше нуля");
    }
    const auto source = active_account(op, in.from_account_id);
    if (!source) {
        throw RuleError("Счёт списания не найден");
    }
    const auto destination = active_account(op, in.to_account_id);
    if (!destination) {
        throw RuleError("Счёт зачисления не найден");
    }
    if (source->balance + kMoneyTolerance < amount) {
        throw RuleError(insufficient_funds(*source));
    }

    const std::string comment = trim(in.comment.value_or(""));
    const std::string suffix = comment.empty() ? "" : " · " + comment;
    const std::string now = op.clock().local_now();
    change_balance(op, source->id, -amount);
    change_balance(op, destination->id, amount);
    write_journal(op, {source->id, "expense", "Перевод между счетами",
                       "Перевод на «" + destination->name + "»" + suffix, amount, now});
    write_journal(op, {destination->id, "income", "Перевод между счетами",
                       "Перевод с «" + source->name + "»" + suffix, amount, now});
    TransferOut out{*account_out(op, source->id), *account_out(op, destination->id), amount};
    op.commit();
    return out;
}

// ---- steps for other operations ----

void MoneyService::debit_account(Operation& op, std::optional<std::int64_t> account_id,
                                 double amount, const std::string& title,
                                 const std::string& detail) {
    if (amount <= 0) {
        return;
    }
    const auto account = account_id ? active_account(op, *account_id) : std::nullopt;
    if (!account) {
        throw RuleError("Счёт не найден");
    }
    if (account->balance + kMoneyTolerance < amount) {
        throw RuleError(insufficient_funds(*account));
    }
    change_balance(op, account->id, -amount);
    write_journal(op, {account->id, "expense", title, detail, amount, op.clock().local_now()});
}

std::optional<AccountRef> MoneyService::active_account(Operation& op, std::int64_t account_id) {
    auto st = op.db().query(
        "SELECT id, name, kind, balance FROM accounts WHERE id = ? AND is_active = 1", account_id);
    if (!st.step()) {
        return std::nullopt;
    }
    return read_account_ref(st);
}

std::optional<AccountRef> MoneyService::default_account(Operation& op) {
    auto st = op.db().query(
        "SELECT id, name, kind, balance FROM accounts WHERE is_active = 1 "
        "ORDER BY CASE kind WHEN 'cash' THEN 0 ELSE 1 END, id LIMIT 1");
    if (!st.step()) {
        return std::nullopt;
    }
    return read_account_ref(st);
}

void MoneyService::change_balance(Operation& op, std::int64_t account_id, double delta) {
    auto st = op.db().query("SELECT name, balance FROM accounts WHERE id = ?", account_id);
    if (st.step()) {
        check_money_figure("Остаток на счёте «" + st.text("name") + "»",
                           st.real("balance") + delta);
    }
    op.db().run("UPDATE accounts SET balance = balance + ? WHERE id = ?", delta, account_id);
}

}  // namespace vendello::backend
