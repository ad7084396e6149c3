#pragma once

// Keeps the equipment connected while automatic connection is on: every 8 seconds, and soon
// after the equipment settings change, it picks a receipt and a price-tag printer when none
// resolves, and connects the serial scanner, also one plugged in while the scanner mode is
// still keyboard (HID). The settings come from the settings model, which follows their changes:
// a tick sends no request, and its picks are stored off the UI thread.

#include <QObject>
#include <QSet>
#include <QString>

class QTimer;

namespace vendello::app {

class SerialBarcodeScanner;
struct EquipmentSettings;

class EquipmentWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickIntervalMs = 8000;

    explicit EquipmentWatcher(SerialBarcodeScanner& scanner, QObject* parent = nullptr);

    // Ticks once at once (quietly), then every kTickIntervalMs.
    void start();
    // As start(), but the first tick waits for the next turn of the event loop: listing ports and
    // printers takes tens of milliseconds, and the window that starts the watcher shows first.
    void start_soon();
    void stop();
    bool is_active() const;
    // One round; the initial one announces nothing.
    void tick(bool initial = false);

signals:
    // A printer picked (once stored) or a scanner connected.
    void status_changed(const QString& text);

private:
    // A tick on the next turn of the event loop while started; several before then make one.
    void tick_soon();
    // Stores the printers it picks; unless `quiet`, tells them once stored.
    void auto_connect_printers(const EquipmentSettings& settings, const QStringList& printers,
                               bool quiet);
    QString auto_connect_scanner(const EquipmentSettings& settings, const QStringList& ports);

    SerialBarcodeScanner& m_scanner;
    // What the previous tick saw, so that a device plugged in since stands out.
    QSet<QString> m_seen_ports;
    QSet<QString> m_seen_printers;
    bool m_booted = false;
    bool m_tick_due = false;
    QTimer* m_timer;
};

// The process's one watcher, driving the process's one scanner.
EquipmentWatcher& get_equipment_watcher();

}  // namespace vendello::app
