#include "app/devices/printer_choice.h"

#include <algorithm>

#include "app/devices/equipment_settings.h"
#include "app/devices/print_system.h"

namespace vendello::app {

// printer_score lowers the printer's name but not the keyword, so an entry with a capital letter
// would never match.
const QStringList& printer_keywords(PrinterKind kind) {
    static const QStringList kReceipt{
        QStringLiteral("atol"),    QStringLiteral("атол"),    QStringLiteral("штрих"),
        QStringLiteral("epson"),   QStringLiteral("tm-t"),    QStringLiteral("tm_t"),
        QStringLiteral("fiscal"),  QStringLiteral("receipt"), QStringLiteral("pos"),
        QStringLiteral("thermal"), QStringLiteral("чек"),     QStringLiteral("ккт"),
        QStringLiteral("rr-01")};
    static const QStringList kLabel{
        QStringLiteral("godex"), QStringLiteral("xprinter"), QStringLiteral("tsc"),
        QStringLiteral("zebra"), QStringLiteral("label"),    QStringLiteral("ценник"),
        QStringLiteral("bp21"),  QStringLiteral("gk420"),    QStringLiteral("xp-4")};
    return kind == PrinterKind::receipt ? kReceipt : kLabel;
}

// The sorted order settles ties further on: the first fitting name wins in both lookups.
QStringList list_system_printers() {
    QStringList out;
    for (const QString& name : print_system().printer_names()) {
        if (!name.trimmed().isEmpty() && !out.contains(name)) {
            out << name;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QStringList printer_combo_items() {
    return QStringList{kNonePrinter} + list_system_printers();
}

int printer_score(const QString& name, const QStringList& keywords) {
    const QString lower = name.toLower();
    int score = 0;
    for (const QString& keyword : keywords) {
        score += lower.contains(keyword) ? 10 : 0;
    }
    // 2 is less than one keyword, so being the default only decides between equal counts: "Thermal
    // Receipt" scores 20 for a receipt printer, or 22 as the default.
    if (!name.isEmpty() && name == print_system().default_printer()) {
        score += 2;
    }
    return score;
}

std::optional<QString> resolve_printer_name(const QString& stored) {
    const QString wanted = stored.trimmed();
    if (wanted.isEmpty() || wanted == kNonePrinter) {
        return std::nullopt;
    }
    const QStringList printers = list_system_printers();
    if (printers.contains(wanted)) {
        return wanted;
    }
    // No exact match: either name may be the longer one, so a stored "Label" finds "Label (Copy
    // 1)" and the reverse.
    const QString lower = wanted.toLower();
    for (const QString& name : printers) {
        const QString candidate = name.toLower();
        if (candidate.contains(lower) || lower.contains(candidate)) {
            return name;
        }
    }
    return std::nullopt;
}

std::optional<QString> auto_detect_printer(PrinterKind kind, const QString& preferred) {
    const QStringList printers = list_system_printers();
    if (printers.isEmpty()) {
        return std::nullopt;
    }
    if (!preferred.isEmpty() && printers.contains(preferred)) {
        return preferred;
    }
    const QStringList& keywords = printer_keywords(kind);
    // The list is in name order and only a higher score replaces the pick, so the first by
    // name wins a tie.
    QString best;
    int best_score = -1;
    for (const QString& name : printers) {
        const int score = printer_score(name, keywords);
        if (score > best_score) {
            best = name;
            best_score = score;
        }
    }
    // The default printer passes here with its 2 points even when no keyword fits; any other needs
    // a keyword.
    if (best_score > 0) {
        return best;
    }
    // A lone printer is taken whatever its name.
    if (printers.size() == 1) {
        return printers.front();
    }
    const QString fallback = print_system().default_printer();
    if (!fallback.isEmpty() && printers.contains(fallback)) {
        return fallback;
    }
    return std::nullopt;
}

std::optional<QString> preferred_or_auto_printer(PrinterKind kind, const QString& stored) {
    if (auto resolved = resolve_printer_name(stored)) {
        return resolved;
    }
    if (!load_equipment_settings().auto_connect_on()) {
        return std::nullopt;
    }
    auto picked = auto_detect_printer(kind, stored);
    if (picked) {
        EquipmentUpdate update;
        (kind == PrinterKind::receipt ? update.receipt_printer : update.label_printer) = *picked;
        // Stored off the UI thread; when it is not, the pick still serves the job at hand and
        // the next job picks again.
        save_equipment_settings(update);
    }
    return picked;
}

}  // namespace vendello::app
