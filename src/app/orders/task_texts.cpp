#include "app/orders/task_texts.h"

#include "app/money/balance_texts.h"
#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

QString text_of(const std::optional<std::string>& text) {
    return QString::fromStdString(text.value_or("")).trimmed();
}

}  // namespace

QString or_dash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("—") : text;
}

nlohmann::json text_or_null(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? nlohmann::json(nullptr) : nlohmann::json(trimmed.toStdString());
}

QString task_status_label(const QString& status) {
    if (status == QLatin1String("new")) {
        return QStringLiteral("Новый");
    }
    if (status == QLatin1String("in_progress")) {
        return QStringLiteral("В работе");
    }
    if (status == QLatin1String("done")) {
        return QStringLiteral("Выполнена");
    }
    return or_dash(status);
}

TaskItem task_item(const backend::TaskOut& task) {
    TaskItem item;
    item.id = task.id;
    item.number = task.number;
    item.status = QString::fromStdString(task.status);
    if (item.status.isEmpty()) {
        item.status = QStringLiteral("new");
    }
    item.status_label = task_status_label(item.status);
    item.title = QString::fromStdString(task.title);
    item.client = text_of(task.client_name);
    item.phone = text_of(task.client_phone);
    item.sale_price = task.sale_price;
    item.cost = text_of(task.cost);
    if (item.cost.isEmpty() && task.sale_price > 0) {
        item.cost = money_text(task.sale_price);
    }
    item.deadline = text_of(task.deadline);
    item.performer = text_of(task.performer);
    if (item.performer.isEmpty()) {
        item.performer = QStringLiteral("Администратор");
    }
    item.description = text_of(task.description);
    item.is_active = task.is_active;
    return item;
}

QString preorder_status_label(const QString& status) {
    if (status == QLatin1String("new")) {
        return QStringLiteral("Новый");
    }
    if (status == QLatin1String("confirmed")) {
        return QStringLiteral("Подтверждён");
    }
    if (status == QLatin1String("issued")) {
        return QStringLiteral("Выдан");
    }
    if (status == QLatin1String("cancelled")) {
        return QStringLiteral("Отменён");
    }
    return status;
}

QString preorder_badge(const QString& status) {
    if (status == QLatin1String("confirmed")) {
        return QStringLiteral("preBadgeOk");
    }
    if (status == QLatin1String("issued") || status == QLatin1String("cancelled")) {
        return QStringLiteral("preBadgeDone");
    }
    return QStringLiteral("preBadgeNew");
}

std::optional<PreorderStep> preorder_step(const QString& status) {
    if (status == QLatin1String("new")) {
        return PreorderStep{QStringLiteral("confirmed"), QStringLiteral("Подтвердить")};
    }
    if (status == QLatin1String("confirmed")) {
        return PreorderStep{QStringLiteral("issued"), QStringLiteral("Выдать")};
    }
    return std::nullopt;
}

PreorderItem preorder_item(const backend::PreorderOut& preorder) {
    PreorderItem item;
    item.id = preorder.id;
    item.title = QString::fromStdString(preorder.title);
    item.status = QString::fromStdString(preorder.status);
    item.status_label = preorder_status_label(item.status);
    item.status_obj = preorder_badge(item.status);
    item.client_name = text_of(preorder.client_name);
    item.client_phone = text_of(preorder.client_phone);
    item.product = text_of(preorder.product_text);
    item.total = preorder.total;
    item.prepaid = preorder.prepaid;
    item.paid = preorder.paid;
    item.balance = preorder.balance;
    item.issue = or_dash(text_of(preorder.issue_date));
    item.created = local_stamp_text(preorder.created_at);
    return item;
}

QString preorder_client_line(const PreorderItem& item) {
    QStringList parts;
    for (const QString& part : {item.client_name, item.client_phone}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return or_dash(parts.join(QStringLiteral(" · ")));
}

QString local_stamp_text(const std::string& stamp) {
    if (QString::fromStdString(stamp).trimmed().isEmpty()) {
        return QStringLiteral("—");
    }
    return stamp_moment(stamp).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace vendello::app
