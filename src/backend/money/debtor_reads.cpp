// The clients who owe: every sale still on credit, however old, added up per client.

#include <algorithm>
#include <map>

#include "backend/money/money_service.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

std::vector<DebtorOut> MoneyService::list_debtors() {
    Operation op(m_core, Operation::Kind::read);
    // The partial index of the sales on credit holds every column read from the sales here.
    auto st = op.db().query(
        "SELECT s.client_id, s.status, s.payment_type, s.total, s.paid_amount, "
        "       s.returned_amount, c.name, c.phone, c.note "
        "FROM sales s JOIN clients c ON c.id = s.client_id "
        "WHERE (s.status = 'credit' OR s.payment_type = 'credit') AND s.client_id IS NOT NULL");
    std::map<std::int64_t, DebtorOut> by_client;
    while (st.step()) {
        const double rest =
            sale_debt_remaining(st.text(1), st.text(2), st.real(3), st.opt_real(4).value_or(0),
                                st.opt_real(5).value_or(0));
        if (rest <= kMoneyTolerance) {
            continue;
        }
        DebtorOut& debtor = by_client[st.int64(0)];
        if (debtor.sales_count == 0) {
            debtor.client_id = st.int64(0);
            debtor.name = st.text(6);
            debtor.phone = st.opt_text(7);
            debtor.note = st.opt_text(8);
        }
        debtor.debt += rest;
        ++debtor.sales_count;
    }
    std::vector<DebtorOut> out;
    out.reserve(by_client.size());
    for (auto& [id, debtor] : by_client) {
        debtor.debt = round2(debtor.debt);
        out.push_back(std::move(debtor));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DebtorOut& a, const DebtorOut& b) { return a.debt > b.debt; });
    return out;
}

}  // namespace vendello::backend
