#pragma once

// Names in Russian alphabetical order, the same on every machine: "Ё" beside "Е", letter case
// folded ("Батарейки", "ёлка", "Ёлочная гирлянда", "Жёлудь").

#include <QCollatorSortKey>
#include <QString>

namespace vendello::app {

// Below 0 when `a` comes first, 0 for names that read the same, above 0 otherwise.
int compare_names(const QString& a, const QString& b);
// A key that compares as compare_names does, for sorting many names.
QCollatorSortKey name_sort_key(const QString& name);

}  // namespace vendello::app
