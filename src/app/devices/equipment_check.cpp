#include "app/devices/equipment_check.h"

#include "app/devices/equipment_settings.h"
#include "app/devices/printer_choice.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"

namespace vendello::app {

namespace {

PrinterCheck check_printer(const QString& stored, const QString& model, bool auto_connect) {
    const std::optional<QString> resolved = resolve_printer_name(stored);
    PrinterCheck out;
    // An unresolved name is shown as stored, so that the user sees which printer is missing; an
    // empty one shows as kNonePrinter.
    out.name = resolved ? *resolved : stored.isEmpty() ? kNonePrinter : stored;
    out.model = model;
    // No stored printer is a valid choice, so only a stored name that resolves to nothing fails.
    // auto_connect changes the note, not this result.
    out.ok = resolved || stored.isEmpty();
    if (resolved) {
        out.note = QStringLiteral("Принтер: ") + *resolved;
    } else if (auto_connect) {
        out.note = QStringLiteral("Автовыбор при печати");
    } else if (stored.isEmpty()) {
        out.note = QStringLiteral("Будет показан системный диалог печати");
    } else {
        out.note = QStringLiteral("Принтер «%1» не найден в системе").arg(stored);
    }
    return out;
}

}  // namespace

EquipmentReport check_equipment() {
    const EquipmentSettings settings = load_equipment_settings();
    const SerialBarcodeScanner& scanner = get_serial_scanner();
    EquipmentReport report;
    report.printers = list_system_printers();
    report.ports = candidate_serial_ports();
    report.auto_connect = settings.auto_connect_on();

    const QString& mode = settings.scanner_mode;
    const QString& stored_port = settings.scanner_port;
    const bool running = scanner.is_running();
    ScannerCheck& scan = report.scanner;
    scan.mode = mode;
    scan.model = settings.scanner_model;
    scan.port = running ? scanner.port_name() : stored_port;
    scan.ok = mode == QLatin1String("hid") || running ||
              (mode == QLatin1String("serial") && !stored_port.isEmpty());
    if ((mode == QLatin1String("serial") || running) && !stored_port.isEmpty() &&
        !list_serial_ports().contains(stored_port) && !report.ports.isEmpty()) {
        scan.note = QStringLiteral("Порт %1 не найден").arg(stored_port);
    }
    if (running) {
        scan.note = QStringLiteral("Подключён: ") + scanner.port_name();
    } else if (!scanner.denied_port().isEmpty()) {
        scan.ok = false;
        const QString hint = dialout_hint(scanner.denied_port());
        scan.note = hint.left(1).toUpper() + hint.mid(1);
    } else if (scan.note.isEmpty()) {
        scan.note =
            mode == QLatin1String("hid")
                ? QStringLiteral("USB HID: сканируйте в поле штрихкода")
                : QStringLiteral("COM: ") +
                      (stored_port.isEmpty() ? QStringLiteral("ожидание порта") : stored_port);
    }
    report.receipt =
        check_printer(settings.receipt_printer, settings.receipt_model, report.auto_connect);
    report.label = check_printer(settings.label_printer, settings.label_model, report.auto_connect);
    return report;
}

}  // namespace vendello::app
