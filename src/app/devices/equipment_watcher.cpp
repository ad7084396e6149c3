#include "app/devices/equipment_watcher.h"

#include <QTimer>

#include "app/api/app_events.h"
#include "app/api/settings_model.h"
#include "app/devices/equipment_settings.h"
#include "app/devices/printer_choice.h"
#include "app/devices/serial_barcode_scanner.h"
#include "app/devices/serial_ports.h"

namespace vendello::app {

namespace {

QSet<QString> as_set(const QStringList& list) {
    return QSet<QString>(list.begin(), list.end());
}

}  // namespace

EquipmentWatcher::EquipmentWatcher(SerialBarcodeScanner& scanner, QObject* parent)
    : QObject(parent), m_scanner(scanner), m_timer(new QTimer(this)) {
    m_timer->setInterval(kTickIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    // A change of the equipment settings is applied at once, not at the next round.
    connect(&app_events(), &AppEvents::settings_changed, this, [this](const QString& key) {
        if (is_equipment_key(key)) {
            tick_soon();
        }
    });
    connect(&settings_model(), &SettingsModel::settings_reloaded, this,
            &EquipmentWatcher::tick_soon);
}

void EquipmentWatcher::tick_soon() {
    if (m_tick_due || !m_timer->isActive()) {
        return;
    }
    m_tick_due = true;
    QTimer::singleShot(0, this, [this] {
        m_tick_due = false;
        if (m_timer->isActive()) {
            tick();
        }
    });
}

void EquipmentWatcher::start() {
    tick(true);
    m_timer->start();
}

void EquipmentWatcher::start_soon() {
    // Started before the deferred tick, because that tick uses the active timer as the sign that
    // stop() was not called in between.
    m_timer->start();
    QTimer::singleShot(0, this, [this] {
        // Not when stopped meanwhile.
        if (m_timer->isActive()) {
            tick(true);
        }
    });
}

void EquipmentWatcher::stop() {
    m_timer->stop();
}

bool EquipmentWatcher::is_active() const {
    return m_timer->isActive();
}

void EquipmentWatcher::tick(bool initial) {
    const EquipmentSettings settings = load_equipment_settings();
    const QStringList ports = candidate_serial_ports();
    const QStringList printers = list_system_printers();
    if (!settings.auto_connect_on()) {
        m_seen_ports = as_set(ports);
        m_seen_printers = as_set(printers);
        return;
    }
    // The scanner's change is the one told; the printers' is told once stored, when the
    // scanner had none.
    const QString scanner_text = auto_connect_scanner(settings, ports);
    auto_connect_printers(settings, printers, initial || !scanner_text.isEmpty());
    m_seen_ports = as_set(ports);
    m_seen_printers = as_set(printers);
    if (!scanner_text.isEmpty() && !initial) {
        emit status_changed(scanner_text);
    }
    m_booted = true;
}

void EquipmentWatcher::auto_connect_printers(const EquipmentSettings& settings,
                                             const QStringList& printers, bool quiet) {
    if (printers.isEmpty()) {
        return;
    }
    EquipmentUpdate update;
    QStringList notes;
    if (!resolve_printer_name(settings.receipt_printer)) {
        if (auto pick = auto_detect_printer(PrinterKind::receipt, settings.receipt_printer)) {
            update.receipt_printer = *pick;
            notes << QStringLiteral("чек → ") + *pick;
        }
    }
    if (!resolve_printer_name(settings.label_printer)) {
        // A printer plugged in since the last tick is most likely the one just set up for tags.
        std::optional<QString> pick;
        for (const QString& name : printers) {
            if (!m_seen_printers.contains(name)) {
                pick = name;
                break;
            }
        }
        if (!pick) {
            pick = auto_detect_printer(PrinterKind::label, settings.label_printer);
        }
        if (pick) {
            update.label_printer = *pick;
            notes << QStringLiteral("ценник → ") + *pick;
        }
    }
    if (notes.isEmpty()) {
        return;
    }
    const QString text = QStringLiteral("Автопринтеры: ") + notes.join(QStringLiteral(", "));
    // A pick that could not be stored is no change: the next round picks again.
    save_equipment_settings(update, {.owner = this, .done = [this, text, quiet] {
                                         if (!quiet) {
                                             emit status_changed(text);
                                         }
                                     }});
}

QString EquipmentWatcher::auto_connect_scanner(const EquipmentSettings& settings,
                                               const QStringList& ports) {
    QStringList new_ports;
    for (const QString& port : ports) {
        if (!m_seen_ports.contains(port)) {
            new_ports << port;
        }
    }
    const QString stored = settings.scanner_port;
    if (settings.scanner_mode == QLatin1String("serial")) {
        const QStringList present = list_serial_ports();
        if (!stored.isEmpty() && present.contains(stored)) {
            const bool was_running = m_scanner.is_running() && m_scanner.port_name() == stored;
            if (m_scanner.start(stored)) {
                return was_running ? QString() : QStringLiteral("Сканер: ") + stored;
            }
        }
        const std::optional<QString> port = auto_detect_serial_port(stored);
        const bool was_running = port && m_scanner.is_running() && m_scanner.port_name() == *port;
        if (port && m_scanner.start(*port)) {
            // Reading goes on even when it is not stored; the next tick stores it again.
            save_equipment_settings({.scanner_port = *port});
            return was_running ? QString() : QStringLiteral("Сканер авто: ") + *port;
        }
        if (m_scanner.is_running() && !present.contains(m_scanner.port_name())) {
            m_scanner.stop();
        }
        return {};
    }
    if (settings.scanner_mode == QLatin1String("hid") && !new_ports.isEmpty() && m_booted) {
        const std::optional<QString> port = auto_detect_serial_port(new_ports.front());
        if (port && serial_port_score(*port) >= 10 && m_scanner.start(*port)) {
            // The scanner reads even when the mode is not stored; it is at the next change.
            save_equipment_settings(
                {.scanner_mode = QStringLiteral("serial"), .scanner_port = *port});
            return QStringLiteral("Сканер авто (COM): ") + *port;
        }
    }
    return {};
}

// Created at the first call, without a parent, and kept for the life of the process.
EquipmentWatcher& get_equipment_watcher() {
    static auto* watcher = new EquipmentWatcher(get_serial_scanner());
    return *watcher;
}

}  // namespace vendello::app
