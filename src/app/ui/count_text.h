#pragma once

// A count with its Russian noun: "1 заказ", "3 заказа", "11 заказов", "21 заказ".

#include <QString>

#include <cstdint>

namespace vendello::app {

// `one` after 1, 21, 31 …; `few` after 2–4, 22–24 …; `many` after 0, 5–20, 25–30 … and
// 11–14 of every hundred.
QString count_text(std::int64_t count, const QString& one, const QString& few, const QString& many);

}  // namespace vendello::app
