#pragma once

// Money as the screens show it: whole roubles, thousands grouped with a blank, then " ₽".

#include <QString>

namespace vendello::app {

// 1234.4 reads "1 234 ₽"; the sign is dropped, as totals and prices never carry one.
QString money_text(double amount);
// The same with a leading "-" for amounts below zero: balances and stock values, where an
// overdraft or a negative value must show.
QString signed_money_text(double amount);

}  // namespace vendello::app
