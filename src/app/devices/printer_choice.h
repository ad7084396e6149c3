#pragma once

// Which system printer a job goes to: a stored name resolved against the printers present now,
// or a pick by keywords in the printer names when none is fixed.

#include <QString>
#include <QStringList>

#include <optional>

namespace vendello::app {

enum class PrinterKind { receipt, label };

// Lower-case keywords that mark a receipt printer or a price-tag printer by name.
const QStringList& printer_keywords(PrinterKind kind);

// The available printers: blank names dropped, no duplicates, in plain text order.
QStringList list_system_printers();
// kNonePrinter followed by the system printers.
QStringList printer_combo_items();

// 10 for each keyword found in the lower-cased name, 2 more for the system default printer.
int printer_score(const QString& name, const QStringList& keywords);
// The printer `stored` names now: itself, or one whose name contains it or is contained in it
// (case-insensitive). Nothing for an empty name or kNonePrinter.
std::optional<QString> resolve_printer_name(const QString& stored);
// A printer for `kind`: `preferred` when present, else the best keyword score, else the only
// printer, else the system default.
std::optional<QString> auto_detect_printer(PrinterKind kind, const QString& preferred = {});
// The printer a job of `kind` goes to: the stored one when it resolves, else (with automatic
// connection on) an auto-detected one, which is then stored. Nothing: ask with the print dialog.
std::optional<QString> preferred_or_auto_printer(PrinterKind kind, const QString& stored);

}  // namespace vendello::app
