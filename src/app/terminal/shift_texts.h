#pragma once

// How shifts read in the journal and in the question before closing one: times, durations,
// statuses, the shift's figures and its sales.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/wire/shift_records.h"

namespace vendello::app {

// "1 ч 02 мин", "2 мин 05 сек", "9 сек"; a negative span counts as zero.
QString duration_text(std::int64_t seconds);
// "dd.MM.yyyy HH:mm", or "—" for an empty or unreadable time.
QString shift_time_text(const std::string& stored);
QString shift_time_text(const std::optional<std::string>& stored);
// "Открыта" for an open shift, "Закрыта" for anything else.
QString shift_status_text(const std::string& status);
// "{opened} → {closed}", "сейчас" while the shift runs.
QString shift_range_text(const backend::ShiftOut& shift);
// "{sales} продаж · {turnover} · {duration}".
QString shift_summary_text(const backend::ShiftOut& shift);
// The label and value rows of a shift's details, in the order shown.
std::vector<std::pair<QString, QString>> shift_detail_rows(const backend::ShiftDetailOut& shift);

// A sale of the shift: its title ("Продажа #{id}" without lines), how it was paid ("Возврат",
// "В долг" or "Наличные") and "#{id} · {channel} · {payment} · {time}".
QString shift_sale_title(const backend::SaleOut& sale);
QString shift_sale_payment(const backend::SaleOut& sale);
QString shift_sale_meta(const backend::SaleOut& sale);

// The shift card's line about the main PC on a workstation: "Отправка…" while kept sales go
// out, "Нет связи с главным ПК · в очереди N" while it does not answer, with "· Каталог от
// DD.MM HH:MM" while the till sells from the list kept from an earlier session; empty when all
// is sent.
QString main_pc_line(int queued, bool offline, bool sending,
                     const std::optional<QDateTime>& catalog_from = std::nullopt);

// The question asked before the open shift is closed, line by line.
QString close_shift_message(const backend::ShiftOut& shift);

}  // namespace vendello::app
