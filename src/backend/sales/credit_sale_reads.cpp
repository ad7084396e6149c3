// The sales still on credit, however old: the debtors' lists and their payment read them all.

#include <algorithm>
#include <string>

#include "backend/db/service_core.h"
#include "backend/money/money_service.h"
#include "backend/sales/sales_service.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

std::vector<SaleOut> SalesService::credit_sales(std::optional<std::int64_t> client_id) {
    Operation op(m_core, Operation::Kind::read);
    // The partial index of the sales on credit finds them without a pass over every sale.
    const std::string sql =
        "SELECT id, created_at, status, payment_type, total, paid_amount, returned_amount "
        "FROM sales WHERE (status = 'credit' OR payment_type = 'credit')" +
        std::string(client_id ? " AND client_id = ?" : "");
    auto st = client_id ? op.db().query(sql, *client_id) : op.db().query(sql);
    struct Owing {
        std::int64_t id;
        std::string created_at;
    };
    std::vector<Owing> owing;
    while (st.step()) {
        const double rest =
            sale_debt_remaining(st.text(2), st.text(3), st.real(4), st.opt_real(5).value_or(0),
                                st.opt_real(6).value_or(0));
        if (rest > kMoneyTolerance) {
            owing.push_back({st.int64(0), st.text(1)});
        }
    }
    std::sort(owing.begin(), owing.end(), [](const Owing& a, const Owing& b) {
        return a.created_at != b.created_at ? a.created_at > b.created_at : a.id > b.id;
    });
    std::vector<std::int64_t> ids;
    ids.reserve(owing.size());
    for (const Owing& sale : owing) {
        ids.push_back(sale.id);
    }
    return read_sales(op, ids);
}

}  // namespace vendello::backend
