#include "app/devices/print_documents.h"

#include <QDateTime>

#include <algorithm>

#include "app/devices/print_format.h"
#include "backend/wire/sales_records.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

QString page_style() {
    return QStringLiteral("<style>body{font-family:") + monospace_font_css() +
           QStringLiteral(
               ";font-size:11pt;color:#111;margin:0;"
               "padding:8px;}"
               ".center{text-align:center;}"
               ".muted{color:#444;font-size:9pt;}"
               ".legal{font-weight:700;font-size:12pt;margin-bottom:4px;}"
               ".sep{border-top:1px dashed #333;margin-top:8px;margin-bottom:8px;}"
               ".total{font-size:13pt;font-weight:bold;}"
               ".key{color:#444;}"
               ".title{font-size:13pt;font-weight:bold;margin-top:8px;margin-bottom:8px;}"
               ".row{margin-top:2px;margin-bottom:2px;}"
               ".slip-row{margin-top:4px;margin-bottom:4px;}"
               "td{vertical-align:top;padding-top:2px;padding-bottom:2px;}"
               "</style>");
}

QString page(const QString& body) {
    return QStringLiteral("<html><head><meta charset=\"utf-8\">") + page_style() +
           QStringLiteral("</head><body>") + body + QStringLiteral("</body></html>");
}

// Both markers are filled in one arg() call, so a "%2" inside the class or the text is not taken
// for a marker.
QString block(const QString& css_class, const QString& text) {
    return QStringLiteral("<div class=\"%1\">%2</div>").arg(css_class, text);
}

// The rich-text engine draws no borders on blocks: a rule stands for the dashed line.
QString separator() {
    return QStringLiteral("<hr class=\"sep\">");
}

// A value of blanks only counts as missing. The value comes back trimmed but not escaped, so a
// caller that puts it into markup still needs html_text.
QString or_text(const QString& value, const QString& fallback) {
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Caption at the left, value at the right.
QString receipt_row(const QString& css_class, const QString& caption, const QString& value) {
    return QStringLiteral(
               "<table width=\"100%\" class=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
               "<td>%2</td><td align=\"right\">%3</td></tr></table>")
        .arg(css_class, caption, value);
}

// The value must be plain text: one that was escaped before the call would print its entities.
QString slip_row(const QString& caption, const QString& value) {
    return QStringLiteral("<div class=\"slip-row\"><span class=\"key\">%1</span> %2</div>")
        .arg(caption, html_text(value));
}

// The head every slip shares: the legal name, the document's number line and when it printed.
QString slip_head(const OrgRequisites& org, const QString& heading) {
    // Ends without a rule, so each slip can add its own centred lines under the heading before it
    // draws one.
    return block(QStringLiteral("center legal"),
                 html_text(or_text(org.legal_name, QStringLiteral("Vendello")))) +
           separator() + block(QStringLiteral("center"), QStringLiteral("<b>%1</b>").arg(heading));
}

// Returns the table and, through goods_sum, the sum of its lines, so the rows and the receipt's
// fallback total come from the same pass. The sum adds unformatted amounts: 2 × 149.5 and 0.5 × 80
// give 299 + 40 = 339.
QString receipt_items(const std::vector<PrintedLine>& items, double& goods_sum) {
    QString rows = QStringLiteral(
        "<tr class=\"muted\"><td width=\"46%\">Товар</td><td width=\"12%\" "
        "align=\"center\">Кол</td>"
        "<td width=\"21%\" align=\"right\">Цена</td><td width=\"21%\" align=\"right\">Сумма</td>"
        "</tr>");
    goods_sum = 0;
    for (const PrintedLine& line : items) {
        const double sum = line.qty * line.price;
        goods_sum += sum;
        rows += QStringLiteral(
                    "<tr><td>%1</td><td align=\"center\">%2</td><td align=\"right\">%3</td>"
                    "<td align=\"right\">%4</td></tr>")
                    .arg(html_text(or_text(line.name, QStringLiteral("Товар"))),
                         print_qty(line.qty), print_money(line.price), print_money(sum));
    }
    if (items.empty()) {
        rows += QStringLiteral(
            "<tr><td colspan=\"4\" align=\"center\" class=\"muted\">Нет позиций</td></tr>");
    }
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">") + rows +
           QStringLiteral("</table>");
}

}  // namespace

// An absent client becomes an empty name, which the receipt leaves out. The status and payment
// type stay raw codes because build_receipt_html compares them with "credit".
PrintedSale printed_sale(const backend::SaleOut& sale) {
    PrintedSale out;
    out.id = sale.id;
    out.total = sale.total;
    out.discount = sale.discount;
    out.payment_type = QString::fromStdString(sale.payment_type);
    out.status = QString::fromStdString(sale.status);
    out.client_name = QString::fromStdString(sale.client_name.value_or(""));
    out.created_at = QString::fromStdString(sale.created_at);
    for (const auto& line : sale.items) {
        out.items.push_back({QString::fromStdString(line.name), line.qty, line.price});
    }
    return out;
}

QString build_receipt_html(const PrintedSale& sale, const OrgRequisites& org) {
    const QString stamp =
        sale.created_at.trimmed().isEmpty()
            ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            : sale.created_at.trimmed();
    const QString heading = sale.id != 0          ? QStringLiteral("Чек №%1").arg(sale.id)
                            : sale.note.isEmpty() ? QStringLiteral("Чек (черновик)")
                                                  : QStringLiteral("Чек");
    const bool on_credit =
        sale.status == QLatin1String("credit") || sale.payment_type == QLatin1String("credit");
    QString payment = on_credit ? QStringLiteral("В долг") : QStringLiteral("Оплата");
    if (!sale.client_name.trimmed().isEmpty()) {
        payment += QStringLiteral(" · ") + html_text(sale.client_name);
    }
    double goods_sum = 0;
    const QString items = receipt_items(sale.items, goods_sum);
    const double total = sale.total != 0 ? sale.total : std::max(0.0, goods_sum - sale.discount);

    QString body = block(QStringLiteral("center legal"),
                         html_text(or_text(org.legal_name, QStringLiteral("Организация"))));
    if (!org.inn.trimmed().isEmpty()) {
        body += block(QStringLiteral("center muted"), QStringLiteral("ИНН ") + html_text(org.inn));
    }
    if (!org.settlement_address.trimmed().isEmpty()) {
        body += block(QStringLiteral("center muted"), html_text(org.settlement_address));
    }
    if (!org.tax_system.trimmed().isEmpty()) {
        body +=
            block(QStringLiteral("center muted"),
                  QStringLiteral("СНО: ") + html_text(tax_system_label(org.tax_system.trimmed())));
    }
    body += separator();
    body += block(QStringLiteral("center"), QStringLiteral("<b>%1</b>").arg(heading));
    body += block(QStringLiteral("center muted"), html_text(print_datetime(stamp)));
    body += block(QStringLiteral("center muted"), payment);
    if (!sale.note.isEmpty()) {
        body += block(QStringLiteral("center"), html_text(sale.note));
    }
    body += separator() + items + separator();
    if (sale.discount > backend::kMoneyTolerance) {
        body += receipt_row(QStringLiteral("row"), QStringLiteral("Скидка"),
                            print_money(sale.discount));
    }
    body += receipt_row(QStringLiteral("row total"), QStringLiteral("ИТОГО"), print_money(total));
    body += separator();
    body += block(QStringLiteral("muted"), QStringLiteral("Кассир: ") + html_text(org.cashier));
    body += QStringLiteral(
        "<div class=\"center muted\" style=\"margin-top:10px;\">Спасибо за "
        "покупку!</div>");
    body += QStringLiteral(
        "<div class=\"center muted\" style=\"font-size:8pt;margin-top:6px;\">Товарный чек · не "
        "является фискальным документом ККТ</div>");
    return page(body);
}

// The fields are all text, the cost included, so no amount or date is formatted here. Most blanks
// become dashes, which keeps every caption on the slip with something beside it to read.
QString build_task_html(const PrintedTask& task, const OrgRequisites& org) {
    const auto dash = [](const QString& value) { return or_text(value, QStringLiteral("—")); };
    QString body = slip_head(org, QStringLiteral("Задача №") + html_text(task.number));
    body += block(QStringLiteral("center muted"), print_now());
    body += separator();
    body +=
        block(QStringLiteral("title"), html_text(or_text(task.title, QStringLiteral("Задача"))));
    // The raw status stands in for a blank label; no dash is applied, so with both blank the
    // caption stands alone.
    body += slip_row(QStringLiteral("Статус:"), or_text(task.status_label, task.status));
    body += slip_row(QStringLiteral("Клиент:"), dash(task.client_name));
    body += slip_row(QStringLiteral("Телефон:"), dash(task.client_phone));
    body += slip_row(QStringLiteral("Стоимость:"), dash(task.cost));
    body += slip_row(QStringLiteral("Срок:"), dash(task.deadline));
    body += slip_row(QStringLiteral("Исполнитель:"), dash(task.performer));
    body += separator();
    body += block(QStringLiteral("key"), QStringLiteral("Описание:"));
    // This text bypasses slip_row, so it has to be escaped here.
    body += block(QStringLiteral("slip-row"), html_text(dash(task.description)));
    return page(body);
}

// The four amounts are printed as passed and not checked against each other, so the caller must
// supply a balance that fits the rest. Unlike the task's, the title has no fallback, and a blank
// one gives an empty block.
QString build_preorder_html(const PrintedPreorder& item, const OrgRequisites& org) {
    const auto dash = [](const QString& value) { return or_text(value, QStringLiteral("—")); };
    QString body = slip_head(org, QStringLiteral("Предзаказ №") + html_text(item.id));
    body += block(QStringLiteral("center muted"), print_now());
    body += separator();
    body += block(QStringLiteral("title"), html_text(item.title));
    body += slip_row(QStringLiteral("Статус:"), or_text(item.status_label, item.status));
    body += slip_row(QStringLiteral("Клиент:"), dash(item.client_name));
    body += slip_row(QStringLiteral("Телефон:"), dash(item.client_phone));
    body += slip_row(QStringLiteral("Товар:"), dash(item.product_text));
    body += slip_row(QStringLiteral("Сумма:"), print_money(item.total));
    body += slip_row(QStringLiteral("Предоплата:"), print_money(item.prepaid));
    body += slip_row(QStringLiteral("Оплачено:"), print_money(item.paid));
    body += slip_row(QStringLiteral("Остаток:"), print_money(item.balance));
    body += slip_row(QStringLiteral("Выдача:"), dash(item.issue_date));
    return page(body);
}

// Prints each line's price without multiplying it by the quantity, and takes the total from the
// order instead of adding up the lines.
QString build_kiosk_order_html(const PrintedKioskOrder& order, const OrgRequisites& org) {
    QString body = slip_head(org, QStringLiteral("Заказ №") + html_text(order.number));
    body +=
        block(QStringLiteral("center muted"), html_text(or_text(order.created_at, print_now())));
    body +=
        block(QStringLiteral("center muted"), html_text(or_text(order.status_label, order.status)));
    body += separator();
    QString rows;
    for (const PrintedLine& line : order.items) {
        rows += QStringLiteral(
                    "<tr><td>%1</td><td align=\"center\">%2</td><td align=\"right\">%3</td></tr>")
                    .arg(html_text(or_text(line.name, QStringLiteral("Товар"))),
                         print_qty(line.qty), print_money(line.price));
    }
    // The span of 3 matches the columns of the rows above, one fewer than on the receipt.
    if (order.items.empty()) {
        rows = QStringLiteral("<tr><td colspan=\"3\" align=\"center\">—</td></tr>");
    }
    body += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">") + rows +
            QStringLiteral("</table>");
    body += separator();
    body += block(QStringLiteral("total"), QStringLiteral("Итого: ") + print_money(order.total));
    if (!order.note.trimmed().isEmpty()) {
        body +=
            block(QStringLiteral("muted"), QStringLiteral("Примечание: ") + html_text(order.note));
    }
    return page(body);
}

}  // namespace vendello::app
