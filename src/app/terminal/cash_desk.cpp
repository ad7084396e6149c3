#include "app/terminal/cash_desk.h"

#include <QDateTime>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"
#include "app/api/main_pc.h"
#include "app/api/money_api.h"
#include "app/api/product_cache.h"
#include "app/api/sale_outbox.h"
#include "app/api/sales_api.h"
#include "app/api/shift_api.h"
#include "app/api/task_api.h"
#include "app/devices/document_printing.h"
#include "app/terminal/credit_client_picker.h"
#include "app/terminal/shift_block.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

// A sale the main PC stored, or none when the workstation kept it for later.
struct SaleAttempt {
    std::optional<backend::SaleOut> sale;
};

using Json = nlohmann::json;

const QString kSale = QStringLiteral("Продажа");
const QString kCredit = QStringLiteral("В долг");
const QString kPrint = QStringLiteral("Печать");

// The sale messages' figure: roubles without digit grouping, and the kopecks after a comma
// when the sum has them ("137", "136,80").
QString message_sum(double amount) {
    const long long kopecks = std::llround(std::fabs(amount) * 100);
    if (kopecks % 100 == 0) {
        return QString::number(std::llround(amount));
    }
    return QStringLiteral("%1%2,%3")
        .arg(amount < 0 ? QStringLiteral("-") : QString())
        .arg(kopecks / 100)
        .arg(kopecks % 100, 2, 10, QLatin1Char('0'));
}

// " (скидка {n} ₽)" when the sale had a discount.
QString discount_note(double discount) {
    return discount == 0 ? QString()
                         : QStringLiteral(" (скидка %1 ₽)").arg(message_sum(discount));
}

QString where_note(const QString& account_name) {
    // Empty for a sale without a named account, so the message simply leaves that part out.
    return account_name.isEmpty() ? QString() : QStringLiteral(" на счёт «%1»").arg(account_name);
}

// "\nСдача: {amount}" under a sale's confirmation when cash was counted.
QString change_note(std::optional<double> change) {
    return change ? QStringLiteral("\nСдача: %1").arg(money_text(*change)) : QString();
}

Json shift_id_now(ApiClient& client) {
    const std::optional<backend::ShiftOut> shift = ShiftApi(client).current_shift();
    // With no open shift the sale carries an explicit null instead of lacking the field.
    return shift ? Json(shift->id) : Json(nullptr);
}

// The jobs sold before one failed stay sold; the error says which failed.
struct JobRun {
    // Filled in step with sold_ids, one entry for each job sold, so both describe the same jobs.
    std::vector<backend::SaleOut> sales;
    std::vector<QString> sold_ids;
    double total = 0;
    // May be set while sales is not empty: the run then stopped part of the way through.
    std::optional<QString> error;
};

}  // namespace

CashDesk::CashDesk(CashDeskHooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_till(load_till_state()) {}

bool CashDesk::require_shift() {
    // With the block switched off the till sells outside a shift too.
    if ((m_hooks.shift_open && m_hooks.shift_open()) || !shift_block_on()) {
        return true;
    }
    AppMessageBox::warning(m_hooks.parent, QStringLiteral("Смена закрыта"), closed_shift_text());
    return false;
}

bool CashDesk::refuse_mixed() {
    const Receipt& receipt = m_till.current;
    if (!receipt.has_task() || receipt.only_tasks()) {
        return false;
    }
    AppMessageBox::warning(m_hooks.parent, kSale, mixed_receipt_rule());
    return true;
}

bool CashDesk::refuse_unavailable(const QString& title) {
    // Returns true when the sale must stop; the user has already been told why, so callers just
    // return.
    if (!m_till.current.has_unavailable()) {
        return false;
    }
    AppMessageBox::warning(m_hooks.parent, title,
                           QStringLiteral("В чеке есть товары, выведенные из продажи.\nУдалите их "
                                          "из чека."));
    return true;
}

void CashDesk::set_busy(bool busy) {
    // Signals only real changes, so a second call with the same value, as after a job sale, goes
    // unnoticed by listeners.
    if (m_busy != busy) {
        m_busy = busy;
        emit busy_changed(busy);
    }
}

void CashDesk::save() {
    try {
        save_till_state(m_till);
    } catch (const std::exception& e) {
        // The till still works from memory; the next change tries the file again.
        qWarning("till file not written: %s", e.what());
    }
}

void CashDesk::changed() {
    // Saved before the signal, so listeners react to a state that has already been offered to the
    // file.
    save();
    emit receipt_changed();
}

void CashDesk::reset_inputs() {
    // Pushes the receipt's discount and received amount into the input fields; needed whenever the
    // whole receipt is replaced or cleared, since the fields would otherwise keep the old numbers.
    emit inputs_written(m_till.current.discount, m_till.current.received);
}

void CashDesk::check_catalogue() {
    // The state before marking is remembered, so a catalogue refresh that does not alter the
    // answer causes neither a file write nor a redraw.
    const bool before = m_till.current.has_unavailable();
    mark_unavailable(m_till, product_cache().products());
    if (m_till.current.has_unavailable() != before) {
        changed();
    }
}

void CashDesk::add_product(const QString& id, double qty) {
    if (!require_shift()) {
        return;
    }
    if (m_busy) {
        m_deferred.emplace_back(id, qty);
        return;
    }
    const std::optional<Product> product =
        m_hooks.find_product ? m_hooks.find_product(id) : std::nullopt;
    if (!product) {
        return;
    }
    const AddOutcome outcome = m_till.current.add(*product, qty);
    if (const auto refusal = add_refusal_text(outcome)) {
        if (outcome == AddOutcome::task_already_there) {
            AppMessageBox::information(m_hooks.parent, QStringLiteral("Чек"), *refusal);
        } else {
            AppMessageBox::warning(m_hooks.parent, QStringLiteral("Чек"), *refusal);
        }
        return;
    }
    // The next customer's receipt has begun: the last sale's change has been handed over.
    m_last_change.reset();
    changed();
}

void CashDesk::replay_deferred() {
    // The queue is moved into a local first: if the desk is busy again, add_product() appends to
    // m_deferred during this loop, which would invalidate iteration over the member.
    auto deferred = std::move(m_deferred);
    m_deferred.clear();
    for (const auto& [id, qty] : deferred) {
        add_product(id, qty);
    }
}

void CashDesk::remove_item(const QString& id) {
    if (m_busy) {
        return;
    }
    m_till.current.remove(id);
    changed();
}

void CashDesk::set_quantity(const QString& id, double qty) {
    // A job's quantity is fixed. The signal is sent although nothing changed, so that the view
    // puts the stored quantity back over what the user typed.
    if (m_busy || is_task_id(id)) {
        emit receipt_changed();
        return;
    }
    m_till.current.set_qty(id, qty);
    changed();
}

void CashDesk::set_discount(double value) {
    if (m_busy) {
        return;
    }
    m_till.current.set_discount(value);
    changed();
}

void CashDesk::set_received(double value) {
    // Allowed while busy and not saved here: the received amount is not part of what send_sale()
    // sends, so it cannot alter a running sale.
    m_till.current.received = value;
    emit receipt_changed();
}

void CashDesk::pay_exact() {
    m_till.current.received = m_till.current.to_pay();
    // Only the received field needs rewriting here; the discount field already agrees with the
    // receipt.
    emit received_written(m_till.current.received);
    emit receipt_changed();
    emit action_finished();
}

void CashDesk::clear() {
    if (m_busy) {
        return;
    }
    m_till.current.clear();
    // Follows the clearing, because it sends the receipt's current values to the fields.
    reset_inputs();
    changed();
    emit action_finished();
}

void CashDesk::pause() {
    if (m_busy || m_till.current.empty()) {
        return;
    }
    m_till.paused.push_back({m_till.current, QDateTime::currentDateTime()});
    // A new Receipt rather than clear(): the parked copy keeps its contents, and the current one
    // starts from the default state.
    m_till.current = Receipt{};
    reset_inputs();
    changed();
    AppMessageBox::information(m_hooks.parent, QStringLiteral("Отложено"),
                               QStringLiteral("Отложено чеков: %1").arg(paused_count()));
    emit action_finished();
}

bool CashDesk::restore(int index) {
    if (m_busy || index < 0 || index >= paused_count()) {
        return false;
    }
    Receipt back = std::move(m_till.paused[static_cast<std::size_t>(index)].receipt);
    m_till.paused.erase(m_till.paused.begin() + index);
    if (!m_till.current.empty()) {
        m_till.paused.push_back({std::move(m_till.current), QDateTime::currentDateTime()});
    }
    m_till.current = std::move(back);
    m_last_change.reset();
    mark_unavailable(m_till, product_cache().products());
    reset_inputs();
    changed();
    emit action_finished();
    return true;
}

void CashDesk::sell(std::optional<std::int64_t> account_id, const QString& account_name) {
    if (m_busy || !require_shift()) {
        return;
    }
    const Receipt& receipt = m_till.current;
    if (receipt.empty()) {
        AppMessageBox::information(m_hooks.parent, QStringLiteral("Чек пуст"),
                                   QStringLiteral("Добавьте товары в чек."));
        return;
    }
    if (refuse_mixed()) {
        return;
    }
    if (refuse_unavailable(kSale)) {
        return;
    }
    if (!account_id) {
        AppMessageBox::warning(
            m_hooks.parent, kSale,
            QStringLiteral("Выберите счёт зачисления или создайте его во вкладке «Баланс»."));
        return;
    }
    if (receipt.only_tasks()) {
        sell_jobs(*account_id, account_name);
        return;
    }
    send_sale({{"channel", sale_channel(account_name).toStdString()},
               {"payment_type", "cash"},
               {"client_id", nullptr},
               {"account_id", *account_id}},
              false, account_name);
}

void CashDesk::sell_on_credit() {
    if (m_busy || !require_shift()) {
        return;
    }
    if (m_till.current.empty()) {
        AppMessageBox::information(m_hooks.parent, QStringLiteral("Чек пуст"),
                                   QStringLiteral("Добавьте товары в чек."));
        return;
    }
    const auto refuse = [this](const QString& error) {
        AppMessageBox::warning(m_hooks.parent, kCredit,
                               QStringLiteral("Не удалось загрузить клиентов:\n%1").arg(error));
    };
    set_busy(true);
    call_runner().run<std::vector<backend::ClientOut>>(
        this, QStringLiteral("clients"),
        {.work =
             [](ApiClient& client) {
                 return needing_main_pc("Продажа в долг возможна только при связи с ним.",
                                        [&client] { return MoneyApi(client).clients(); });
             },
         .done =
             [this](std::vector<backend::ClientOut> clients) {
                 set_busy(false);
                 const std::optional<CreditClientChoice> chosen =
                     pick_credit_client(m_hooks.parent, clients);
                 if (chosen && chosen->index() == 0) {
                     continue_on_credit(std::get<0>(*chosen));
                 } else if (chosen) {
                     create_credit_client(std::get<1>(*chosen));
                     return;
                 }
                 replay_deferred();
             },
         .failed =
             [this, refuse](const QString& error) {
                 set_busy(false);
                 refuse(error);
                 replay_deferred();
             }});
}

void CashDesk::create_credit_client(const Json& payload) {
    set_busy(true);
    call_runner().run<backend::ClientOut>(
        this, QStringLiteral("new client"),
        {.work = [payload](ApiClient& client) { return MoneyApi(client).create_client(payload); },
         .done =
             [this](backend::ClientOut created) {
                 set_busy(false);
                 continue_on_credit(created.id);
                 replay_deferred();
             },
         .failed =
             [this](const QString& error) {
                 set_busy(false);
                 AppMessageBox::warning(
                     m_hooks.parent, kCredit,
                     QStringLiteral("Не удалось создать клиента:\n%1").arg(error));
                 replay_deferred();
             }});
}

void CashDesk::continue_on_credit(std::int64_t client_id) {
    const Receipt& receipt = m_till.current;
    if (receipt.empty()) {
        return;
    }
    if (refuse_mixed()) {
        return;
    }
    if (receipt.only_tasks()) {
        AppMessageBox::information(m_hooks.parent, kCredit,
                                   QStringLiteral("Продажа задач в долг пока не "
                                                  "поддерживается.\nОформите оплату через "
                                                  "«Продать»."));
        return;
    }
    if (refuse_unavailable(kCredit)) {
        return;
    }
    send_sale({{"channel", "Касса"},
               {"payment_type", "credit"},
               {"client_id", client_id},
               {"account_id", nullptr}},
              true, QString());
}

void CashDesk::send_sale(Json payload, bool credit, const QString& account_name) {
    Receipt& receipt = m_till.current;
    payload["items"] = receipt.sale_items();
    payload["discount"] = receipt.discount;
    // Kept in the till file before it is sent: a retry, even after a crash, is the same sale.
    payload["request_id"] = receipt.sale_request_id().toStdString();
    save();
    const QString title = credit ? kCredit : kSale;
    // A workstation keeps a cash sale the main PC does not answer and sends it later; a sale on
    // credit needs the client's debt as the main PC holds it.
    const bool may_keep = !credit && backend::is_client_mode();
    OutboxSale kept{.made_at = QDateTime::currentDateTime()
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                   .toStdString(),
                    .title = receipt_lines_text(receipt).toStdString(),
                    .total = receipt.to_pay()};
    set_busy(true);
    call_runner().run<SaleAttempt>(
        this, QStringLiteral("checkout"),
        {.work =
             [payload, may_keep, kept](ApiClient& client) mutable {
                 const auto send = [&payload, &client] {
                     payload["shift_id"] = shift_id_now(client);
                     return SaleAttempt{SalesApi(client).create_sale(payload)};
                 };
                 if (!may_keep) {
                     return needing_main_pc("Продажа в долг возможна только при связи с ним.",
                                            send);
                 }
                 try {
                     return send();
                 } catch (const ApiConnectionError&) {
                     // On the disk before the cashier hears anything of it.
                     kept.request_id = payload["request_id"].get<std::string>();
                     kept.payload = payload;
                     sale_outbox().put(kept);
                     return SaleAttempt{};
                 }
             },
         .done =
             [this, credit, account_name, title](SaleAttempt attempt) {
                 if (!attempt.sale) {
                     keep_sale(account_name);
                     return;
                 }
                 const backend::SaleOut& sale = *attempt.sale;
                 const std::optional<double> change =
                     credit ? std::nullopt : change_for(sale.total);
                 const QString number = QString::number(sale.id);
                 const QString message =
                     credit
                         ? QStringLiteral(
                               "Продажа #%1 на %2 ₽%3\nоформлена в долг "
                               "для "
                               "«%4».")
                               .arg(number, message_sum(sale.total), discount_note(sale.discount),
                                    sale.client_name ? QString::fromStdString(*sale.client_name)
                                                     : QStringLiteral("клиент"))
                         : QStringLiteral(
                               "Продажа #%1 на сумму %2 ₽%3%4 "
                               "сохранена.%5")
                               .arg(number, message_sum(sale.total), discount_note(sale.discount),
                                    where_note(account_name), change_note(change));
                 after_sale(sale.id, message, title, change);
             },
         .failed =
             [this, title](const QString& error) {
                 set_busy(false);
                 AppMessageBox::warning(m_hooks.parent, title,
                                        QStringLiteral("Не удалось сохранить:\n%1").arg(error));
                 replay_deferred();
                 emit action_finished();
             }});
}

void CashDesk::sell_jobs(std::int64_t account_id, const QString& account_name) {
    std::vector<std::pair<QString, double>> jobs;
    for (const CartItem& item : m_till.current.items) {
        jobs.emplace_back(item.product.id, item.product.price);
    }
    const std::string channel = sale_channel(account_name).toStdString();
    // One attempt id per job, kept in the till file before anything is sent.
    const std::string attempt = m_till.current.sale_request_id().toStdString();
    save();
    set_busy(true);
    call_runner().run<JobRun>(
        this, QStringLiteral("checkout"),
        {.work =
             [jobs, account_id, channel, attempt](ApiClient& client) {
                 JobRun run;
                 try {
                     needing_main_pc("Продажа задач возможна только при связи с ним.", [&] {
                         const Json shift_id = shift_id_now(client);
                         for (const auto& [id, price] : jobs) {
                             backend::SaleOut sale = TaskApi(client).sell_task(
                                 id.mid(5).toLongLong(),
                                 {{"account_id", account_id},
                                  {"shift_id", shift_id},
                                  {"channel", channel},
                                  {"request_id", attempt + ":" + id.toStdString()}});
                             run.total += sale.total > 0 ? sale.total : price;
                             run.sold_ids.push_back(id);
                             run.sales.push_back(std::move(sale));
                         }
                     });
                 } catch (const std::exception& e) {
                     run.error = QString::fromUtf8(e.what());
                 }
                 return run;
             },
         .done =
             [this, account_name](JobRun run) {
                 set_busy(false);
                 if (!run.sales.empty() && run.error) {
                     // What was sold leaves the receipt, so a retry sells only the rest.
                     for (const QString& id : run.sold_ids) {
                         m_till.current.remove(id);
                     }
                     m_last_sale = run.sales.back().id;
                     changed();
                     emit sale_made();
                 }
                 if (run.error || run.sales.empty()) {
                     AppMessageBox::warning(m_hooks.parent, kSale,
                                            QStringLiteral("Не удалось сохранить:\n%1")
                                                .arg(run.error.value_or(QStringLiteral(
                                                    "Не удалось оформить продажу задач"))));
                     replay_deferred();
                     emit action_finished();
                     return;
                 }
                 const std::optional<double> change = change_for(run.total);
                 after_sale(
                     run.sales.back().id,
                     QStringLiteral("Задачи проданы на сумму %1 ₽%2.%3")
                         .arg(message_sum(run.total), where_note(account_name),
                              change_note(change)),
                     kSale, change);
             }});
}

std::optional<double> CashDesk::change_for(double total) const {
    const double received = m_till.current.received;
    if (!(received > 0)) {
        return std::nullopt;
    }
    // The server's total, not the receipt's: it is what was charged.
    return std::max(0.0, received - total);
}

void CashDesk::keep_sale(const QString& account_name) {
    PrintedSale kept = sale_from_receipt(m_till.current);
    kept.note = QStringLiteral("Чек будет передан на главный ПК");
    const double total = m_till.current.to_pay();
    const std::optional<double> change = change_for(total);
    product_cache().take_stock(m_till.current.sale_items());
    emit sale_kept();
    m_kept_sale = std::move(kept);
    after_sale(
        std::nullopt,
        QStringLiteral(
            "Нет связи с главным ПК.\nПродажа на сумму %1 ₽%2 "
            "сохранена "
            "на "
            "этой "
            "кассе и будет передана на главный ПК, как только он ответит.%3")
            .arg(message_sum(total), where_note(account_name), change_note(change)),
        kSale, change);
}

void CashDesk::after_sale(std::optional<std::int64_t> sale_id, const QString& message,
                          const QString& title, std::optional<double> change) {
    m_last_sale = sale_id;
    if (sale_id) {
        m_kept_sale.reset();
    }
    m_last_change = change;
    m_till.current.clear();
    reset_inputs();
    changed();
    // The till takes the next scan from here on; the messages below do not hold it.
    set_busy(false);
    emit sale_made();
    AppMessageBox::information(m_hooks.parent, title, message);
    replay_deferred();
    if (AppMessageBox::question(m_hooks.parent, kPrint, QStringLiteral("Распечатать чек?")) ==
        AppMessageBox::Yes) {
        print_receipt();
    }
    emit action_finished();
}

void CashDesk::print_receipt() {
    if (m_kept_sale) {
        print_document(*m_kept_sale);
        return;
    }
    if (m_last_sale) {
        call_runner().run<backend::SaleOut>(
            this, QStringLiteral("print"),
            {.work =
                 [id = *m_last_sale](ApiClient& client) { return SalesApi(client).get_sale(id); },
             .done = [this](backend::SaleOut sale) { print_document(printed_sale(sale)); },
             .failed =
                 [this](const QString& error) {
                     AppMessageBox::warning(
                         m_hooks.parent, kPrint,
                         QStringLiteral("Не удалось загрузить продажу:\n%1").arg(error));
                 }});
        return;
    }
    if (m_till.current.empty()) {
        AppMessageBox::information(
            m_hooks.parent, kPrint,
            QStringLiteral("Нет чека для печати.\nОформите продажу или добавьте товары в чек."));
        return;
    }
    if (AppMessageBox::question(
            m_hooks.parent, kPrint,
            QStringLiteral("Продажа ещё не оформлена.\nНапечатать черновик текущего чека?")) !=
        AppMessageBox::Yes) {
        return;
    }
    print_document(sale_from_receipt(m_till.current));
}

void CashDesk::print_document(const PrintedSale& sale) {
    try {
        // A false result shows no message at all; only true is reported as sent to the printer.
        if (print_receipt_document(m_hooks.parent, sale)) {
            AppMessageBox::information(m_hooks.parent, kPrint,
                                       QStringLiteral("Чек отправлен на принтер."));
        }
    } catch (const std::exception& e) {
        AppMessageBox::warning(
            m_hooks.parent, kPrint,
            QStringLiteral("Не удалось напечатать:\n%1").arg(QString::fromUtf8(e.what())));
    }
    // Sent after success, a false result or an error alike, so whoever waits for the end of the
    // action always gets it.
    emit action_finished();
}

}  // namespace vendello::app
