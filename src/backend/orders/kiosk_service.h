#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/db/service_core.h"
#include "backend/wire/kiosk_records.h"

namespace vendello::backend {

class ReturnService;
class SalesService;

// The label of a kiosk order status; an unknown status is shown as itself.
std::string kiosk_order_status_label(const std::string& status);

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

private:
    void refund_order(Operation& op, std::int64_t order_id, const std::string& note);

    ServiceCore& m_core;
    SalesService& m_sales;
    ReturnService& m_returns;
};

}  // namespace vendello::backend
