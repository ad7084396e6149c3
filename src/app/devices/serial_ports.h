#pragma once

// The serial ports the system offers and which of them may be a barcode scanner.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vendello::app {

// The device paths of the serial ports, in the system's order.
QStringList list_serial_ports();
// Replaces the system's list (tests); an empty function restores it.
void set_serial_port_lister(std::function<QStringList()> lister);

// 1, plus 10 for each USB hint in the lower-cased name, plus 5 for a name ending in "com" and
// digits.
int serial_port_score(const QString& port);
// The ports that may be a scanner: call-out devices only when there are any, never Bluetooth,
// debug consoles or virtual null-modem pairs; in the system's order.
QStringList candidate_serial_ports();
// `preferred` when it is a candidate; else the best-scoring candidate, provided it looks like
// USB (10 or more) or is the only one.
std::optional<QString> auto_detect_serial_port(const QString& preferred = {});

}  // namespace vendello::app
