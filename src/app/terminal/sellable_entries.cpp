/*
 * Builds grid products out of task and dish records, so that jobs and dishes can be shown like
 * goods. Both functions drop records that cannot be sold, make up a name where there is none,
 * match the search text without regard to case and keep the input order. The prefix in the id
 * tells the two kinds apart even when their numbers coincide.
 */
#include "app/terminal/sellable_entries.h"

namespace vendello::app {

namespace {

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

}  // namespace

std::vector<Product> task_entries(const std::vector<backend::TaskOut>& tasks,
                                  const QString& search) {
    const QString needle = search.trimmed().toLower();
    std::vector<Product> out;
    for (const backend::TaskOut& task : tasks) {
        // A job without a price is left out, whereas dish_entries keeps a dish priced at zero.
        if (task.id <= 0 || task.sale_price <= 0) {
            continue;
        }
        QString title = QString::fromStdString(task.title).trimmed();
        if (title.isEmpty()) {
            title = QStringLiteral("Задача");
        }
        // The title is filled in last, so a "%1" inside it is not taken for a placeholder.
        const QString name =
            task.number > 0 ? QStringLiteral("№%1 %2").arg(task.number).arg(title) : title;
        // Fields that are not set join as empty strings, so a job without a client can still be
        // found by its name.
        const QString haystack =
            QStringList{name, text(task.client_name), text(task.client_phone), text(task.cost)}
                .join(' ')
                .toLower();
        if (!needle.isEmpty() && !haystack.contains(needle)) {
            continue;
        }
        Product entry;
        entry.id = QStringLiteral("task:%1").arg(task.id);
        entry.name = name;
        // Job 12 without a number becomes TASK-12; with number 7 it is TASK-7, while its id stays
        // task:12.
        entry.sku = QStringLiteral("TASK-%1").arg(task.number > 0 ? task.number : task.id);
        entry.price = task.sale_price;
        entry.category = QStringLiteral("Задачи");
        entry.stock = 1;
        entry.is_service = true;
        out.push_back(entry);
    }
    return out;
}

std::vector<Product> dish_entries(const std::vector<backend::MenuDishOut>& dishes,
                                  const QString& search) {
    const QString needle = search.trimmed().toLower();
    std::vector<Product> out;
    for (const backend::MenuDishOut& dish : dishes) {
        if (!dish.is_active || dish.id <= 0 || dish.sale_price < 0) {
            continue;
        }
        QString name = QString::fromStdString(dish.name).trimmed();
        if (name.isEmpty()) {
            name = QStringLiteral("Блюдо #%1").arg(dish.id);
        }
        // The made-up name is searched too, so "#5" finds a nameless dish 5.
        if (!needle.isEmpty() && !(name + ' ' + text(dish.note)).toLower().contains(needle)) {
            continue;
        }
        Product entry;
        entry.id = QStringLiteral("dish:%1").arg(dish.id);
        entry.name = name;
        entry.sku = QStringLiteral("DISH-%1").arg(dish.id);
        entry.price = dish.sale_price;
        entry.category = QStringLiteral("Блюда");
        entry.stock = 1;
        entry.is_service = true;
        entry.purchase_price = dish.cost;
        out.push_back(entry);
    }
    return out;
}

}  // namespace vendello::app
