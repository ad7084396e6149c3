#include "backend/http/http_frame.h"
#include "backend/service/backend_service.h"
#include "backend/wire/money_period_records.h"

namespace vendello::backend {

void register_sales_routes(ApiRouter& router, BackendService& service) {
    SalesService& sales = service.sales();
    ReturnService& returns = service.returns();

    router.get("/api/sales", Errors::plain, [&sales](const ApiRequest& req) {
        if (const auto credit = req.query<SaleCreditQuery>();
            credit.status && !credit.status->empty()) {
            if (*credit.status != "credit") {
                throw ValidationError({{json::array({"query", "status"}),
                                        "Input should be 'credit'", "literal_error"}});
            }
            return ApiResponse::record(sales.credit_sales(credit.client_id));
        }
        const auto period = req.query<SalePeriodQuery>();
        return ApiResponse::record(sales.list_sales(
            req.query<SaleListQuery>().limit, parse_sale_period(period.date_from, period.date_to),
            req.query<SalePageQuery>().before_id));
    });
    router.describe_last()
        .query<SaleCreditQuery>()
        .query<SalePeriodQuery>()
        .query<SaleListQuery>()
        .query<SalePageQuery>()
        .answers<std::vector<SaleOut>>();
    // Before the sale route, which would take "summary" for a sale id.
    router.get("/api/sales/summary", Errors::plain, [&sales](const ApiRequest& req) {
        const auto period = req.query<SalePeriodQuery>();
        return ApiResponse::record(
            sales.summarize_sales(parse_sale_period(period.date_from, period.date_to)));
    });
    router.describe_last().query<SalePeriodQuery>().answers<SaleSummaryOut>();
    router.get("/api/sales/{sale_id}", Errors::plain, [&sales](const ApiRequest& req) {
        auto sale = sales.get_sale(req.path_id("sale_id"));
        return ApiResponse::record(found(std::move(sale), "Продажа не найдена"));
    });
    router.describe_last().answers<SaleOut>().not_found("Продажа не найдена");
    router.post("/api/sales", Errors::rule, [&sales](const ApiRequest& req) {
        // A repeated checkout attempt answers the sale it made before: 200, not 201.
        bool repeated = false;
        SaleOut sale = sales.create_sale(req.body<SaleCreate>(), &repeated);
        return ApiResponse::record(std::move(sale), repeated ? 200 : 201);
    });
    router.describe_last().body<SaleCreate>().answers<SaleOut>(201).answers<SaleOut>().refuses(
        409, "Этот request_id уже использован для другого запроса");
    // Rule errors too: a sale with returns or debt payments is refused with a message.
    router.del("/api/sales/{sale_id}", Errors::rule, [&sales](const ApiRequest& req) {
        found(sales.delete_sale(req.path_id("sale_id")), "Продажа не найдена");
        return ApiResponse::ok_true();
    });
    router.describe_last().answers_ok().not_found("Продажа не найдена");

    router.post("/api/sales/{sale_id}/pay-debt", Errors::rule, [&returns](const ApiRequest& req) {
        const std::int64_t id = req.path_id("sale_id");
        return ApiResponse::record(returns.pay_credit_sale(id, req.body<DebtPaymentCreate>()));
    });
    router.describe_last().body<DebtPaymentCreate>().answers<SaleOut>();
    router.post("/api/sales/{sale_id}/return", Errors::rule, [&returns](const ApiRequest& req) {
        const std::int64_t id = req.path_id("sale_id");
        return ApiResponse::record(returns.create_return(id, req.body<ReturnCreate>()), 201);
    });
    router.describe_last().body<ReturnCreate>().answers<ReturnOut>(201);
}

}  // namespace vendello::backend
