#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/errors.h"
#include "backend/wire/kiosk_records.h"

namespace vendello::backend {

class ReturnService;
class SalesService;

// The label of a kiosk order status; an unknown status is shown as itself.
std::string kiosk_order_status_label(const std::string& status);
// The order's lines and their summary, read inside the caller's operation.
void fill_kiosk_order_items(Operation& op, KioskOrderOut& order);

// Kiosk orders (a cash sale plus a numbered order that the kitchen moves through its statuses)
// and the kiosk logins. Accounts are implemented in kiosk_accounts.cpp.
class KioskService {
public:
    explicit KioskService(ServiceCore& core, SalesService& sales, ReturnService& returns);

    // The sale and the order are written in one operation: both or neither. A request_id seen
    // before answers the order it made and writes nothing.
    KioskOrderOut create_kiosk_order(const KioskOrderCreate& in);
    // Every order, or those of the given statuses ("all" or nothing means every one), newest
    // first; with `limit` or `before_id` one page, by id, found however many orders there are.
    std::vector<KioskOrderOut> list_kiosk_orders(const KioskOrderQuery& query);
    KioskOrderSummaryOut summarize_kiosk_orders();
    std::optional<KioskOrderOut> get_kiosk_order(std::int64_t order_id);
    // `refund` (only with "cancelled") returns the order's sale in full in the same operation.
    KioskOrderOut update_kiosk_order_status(std::int64_t order_id, const std::string& status,
                                            bool refund = false);
    // Leaves the order's sale in place unless `refund`. False when there is no such order.
    bool delete_kiosk_order(std::int64_t order_id, bool refund = false);

    std::vector<KioskAccountOut> list_kiosk_accounts();
    // The password is kept only as its Argon2id hash.
    KioskAccountOut create_kiosk_account(const KioskAccountCreate& in);
    void delete_kiosk_account(std::int64_t account_id);
    // The account whose login and password these are. A wrong login and a wrong password are
    // refused alike (KioskLoginRefused), so the answer never tells which one was wrong; after
    // kMaxLoginFailures refusals in a row nothing is checked until a cooling-off has passed.
    KioskAccountOut check_kiosk_login(const KioskLoginIn& in);

    static constexpr int kMaxLoginFailures = 5;

private:
    void refund_order(Operation& op, std::int64_t order_id, const std::string& note);

    // Refusals in a row since the last sign-in, and the end of the cooling-off they started,
    // in the service clock's seconds. Kept in memory: a restart of the server starts them over.
    struct LoginThrottle {
        int failures = 0;
        std::int64_t locked_until = 0;
        int lockouts = 0;
    };

    ServiceCore& m_core;
    SalesService& m_sales;
    ReturnService& m_returns;
    std::mutex m_login_mutex;
    LoginThrottle m_logins;
};

// A kiosk sign-in that was refused; `retry_after_seconds` is set while a cooling-off lasts.
class KioskLoginRefused : public RuleError {
public:
    KioskLoginRefused(const std::string& message, std::int64_t retry_after_seconds)
        : RuleError(message), m_retry_after(retry_after_seconds) {}
    std::int64_t retry_after_seconds() const { return m_retry_after; }

private:
    std::int64_t m_retry_after;
};

}  // namespace vendello::backend
