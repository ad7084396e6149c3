#pragma once

// Money as the screens and printed documents show it: whole roubles, thousands grouped with a
// blank, then " ₽"; a value with kopecks shows them after a comma ("85,50 ₽").

#include <QString>

namespace vendello::app {

// 1234 reads "1 234 ₽", 85.5 reads "85,50 ₽", 0.999 (a whole rouble once rounded to kopecks)
// reads "1 ₽"; the sign is dropped, as totals and prices never carry one.
QString money_text(double amount);
// The same with a leading "-" for amounts below zero: balances and stock values, where an
// overdraft or a negative value must show.
QString signed_money_text(double amount);
// Whole roubles (halves to even) with a leading "-" below zero: figures of a period, as the
// statistics cards and the reports show them ("-1 500 ₽").
QString whole_money_text(double amount);

}  // namespace vendello::app
