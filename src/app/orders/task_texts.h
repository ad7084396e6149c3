#pragma once

// The tasks and preorders pages' display records: labels of the statuses, the cost and client
// texts, the local time of a stamp, and the next status a preorder steps to.

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "backend/wire/task_records.h"

namespace vendello::app {

struct TaskItem {
    std::int64_t id = 0;
    std::int64_t number = 0;
    QString status;
    QString status_label;
    QString title;
    QString client;
    QString phone;
    QString cost;
    double sale_price = 0;
    QString deadline;
    QString performer;
    QString description;
    bool is_active = true;
};

// "Новый", "В работе", "Выполнена"; another code unchanged, "—" when empty.
QString task_status_label(const QString& status);
TaskItem task_item(const backend::TaskOut& task);

struct PreorderStep {
    QString target;
    QString text;
};

struct PreorderItem {
    std::int64_t id = 0;
    QString title;
    QString status;
    QString status_label;
    QString status_obj;
    QString client_name;
    QString client_phone;
    QString product;
    double total = 0;
    double prepaid = 0;
    double paid = 0;
    double balance = 0;
    QString issue;    // "—" when empty
    QString created;  // local "YYYY-MM-DD HH:MM", "—" when empty
};

// "Новый", "Подтверждён", "Выдан", "Отменён"; another code unchanged.
QString preorder_status_label(const QString& status);
// The stylesheet's badge: preBadgeNew, preBadgeOk or preBadgeDone.
QString preorder_badge(const QString& status);
// new → confirmed "Подтвердить", confirmed → issued "Выдать"; none for the others.
std::optional<PreorderStep> preorder_step(const QString& status);
PreorderItem preorder_item(const backend::PreorderOut& preorder);
// Name and phone joined by " · ", "—" when both are empty.
QString preorder_client_line(const PreorderItem& item);

// A stored stamp in local time as "YYYY-MM-DD HH:MM" (a stamp kept in UTC with a zone is
// turned into local time); "—" when empty.
QString local_stamp_text(const std::string& stamp);

// "—" for an empty text.
QString or_dash(const QString& text);
// A form's text field as a request sends it: trimmed, null when empty.
nlohmann::json text_or_null(const QString& text);

}  // namespace vendello::app
