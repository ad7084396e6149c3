#include "app/orders/board_items.h"

#include "app/ui/money_text.h"

namespace vendello::app {

namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value).trimmed();
}

BoardItem order_item(const backend::BoardOrderOut& order) {
    const QString number = QString::number(order.number);
    const bool ready = order.status == "ready";
    BoardItem item;
    item.key = QString("order:%1:%2:%3").arg(number, text(order.status), text(order.changed_at));
    item.badge = "№" + number;
    item.status = text(order.status);
    item.status_label = ready ? "Готов" : "В ожидании";
    item.headline = ready ? "Заказ №" + number + " готов" : "Заказ №" + number + " в ожидании";
    item.title = "Заказ №" + number;
    item.speak_parts = {ready ? "Заказ номер " + number + " готов"
                              : "Заказ номер " + number + " в ожидании"};
    QStringList meta;
    if (const QString summary = text(order.items_summary); !summary.isEmpty()) {
        meta << summary;
    }
    if (order.total != 0) {
        meta << signed_money_text(order.total);
    }
    item.meta = meta.join(" · ");
    return item;
}

BoardItem task_item(const backend::BoardTaskOut& task) {
    const QString number = QString::number(task.number);
    QString title = text(task.title);
    if (title.isEmpty()) {
        title = "Задание";
    }
    const QString performer = text(task.performer.value_or(""));
    BoardItem item;
    item.key = "task:" + number;
    item.badge = "№" + number;
    item.headline = "Задание №" + number + ": " + title;
    item.title = title;
    item.speak_parts = {"Задание номер " + number, title};
    if (!performer.isEmpty()) {
        item.speak_parts << "Ответственный: " + performer;
    }
    QStringList meta;
    if (!performer.isEmpty()) {
        meta << "→ " + performer;
    }
    if (const QString client = text(task.client_name.value_or("")); !client.isEmpty()) {
        meta << client;
    }
    if (const QString label = text(task.status_label); !label.isEmpty()) {
        meta << label;
    }
    item.meta = meta.join(" · ");
    return item;
}

// "№" read aloud, double blanks made single in one left-to-right pass.
QString spoken(QString line) {
    line.replace("№", "номер ");
    line.replace("  ", " ");
    return line.trimmed();
}

}  // namespace

QList<BoardItem> BoardView::items() const {
    return mode == "orders" ? ready + waiting : tasks;
}

BoardView board_view(const backend::BoardOut& feed) {
    BoardView view;
    view.mode = feed.mode == "orders" ? "orders" : "tasks";
    view.brand = text(feed.brand).isEmpty() ? "Vendello" : text(feed.brand);
    for (const auto& order : feed.ready) {
        view.ready << order_item(order);
    }
    for (const auto& order : feed.waiting) {
        view.waiting << order_item(order);
    }
    for (const auto& task : feed.tasks) {
        view.tasks << task_item(task);
    }
    view.ready_total = feed.ready_total;
    view.waiting_total = feed.waiting_total;
    view.tasks_total = feed.tasks_total;
    return view;
}

QStringList announce_parts_for_item(const BoardItem& item, const QString& mode) {
    QStringList parts;
    for (const QString& part : item.speak_parts) {
        if (!part.trimmed().isEmpty()) {
            parts << part.trimmed();
        }
    }
    if (!parts.isEmpty()) {
        return parts;
    }
    const QString line = item.headline.trimmed().isEmpty() ? item.title : item.headline;
    if (!line.trimmed().isEmpty()) {
        return {spoken(line)};
    }
    const QString badge = QString(item.badge).replace("№", "номер ");
    return {(mode == "tasks" ? "Новое задание " + badge : "Заказ " + badge + " готов к выдаче")
                .trimmed()};
}

}  // namespace vendello::app
