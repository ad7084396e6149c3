#include "app/ui/name_order.h"

#include <QCollator>

namespace vendello::app {

namespace {

// A collator is not safe to share between threads; each thread that sorts keeps its own.
const QCollator& russian_collator() {
    thread_local const QCollator collator = [] {
        QCollator out(QLocale(QLocale::Russian, QLocale::Russia));
        out.setCaseSensitivity(Qt::CaseInsensitive);
        out.setNumericMode(false);
        return out;
    }();
    return collator;
}

}  // namespace

int compare_names(const QString& a, const QString& b) {
    return russian_collator().compare(a, b);
}

QCollatorSortKey name_sort_key(const QString& name) {
    return russian_collator().sortKey(name);
}

}  // namespace vendello::app
