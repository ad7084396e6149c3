/*
 * Lists the serial ports, narrows them to possible scanners and picks one by scoring its name.
 * auto_detect_serial_port works on candidate_serial_ports, which filters list_serial_ports, so a
 * lister stored in g_lister feeds the whole chain.
 */
#include "app/devices/serial_ports.h"

#include <QRegularExpression>
#include <QSerialPortInfo>

#include <algorithm>

namespace vendello::app {

namespace {

std::function<QStringList()> g_lister;

// Compared as substrings of a lower-cased name, so entries here and in kUsbHints must be lower
// case to match.
const QStringList kIgnoredParts{QStringLiteral("bluetooth"), QStringLiteral("debug-console"),
                                QStringLiteral("incoming-port"), QStringLiteral("bthmodem"),
                                QStringLiteral("com0com")};
const QStringList kUsbHints{
    QStringLiteral("usbmodem"), QStringLiteral("usbserial"), QStringLiteral("wchusbserial"),
    QStringLiteral("slab_usb"), QStringLiteral("usb"),       QStringLiteral("acm"),
    QStringLiteral("ch340"),    QStringLiteral("cp210"),     QStringLiteral("ftdi")};

bool is_call_out(const QString& port) {
    const QString name = QString(port).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
    return name.contains(QLatin1String("/cu.")) || name.startsWith(QLatin1String("cu."));
}

bool is_ignored(const QString& port) {
    const QString name = port.toLower();
    return std::any_of(kIgnoredParts.begin(), kIgnoredParts.end(),
                       [&name](const QString& part) { return name.contains(part); });
}

}  // namespace

QStringList list_serial_ports() {
    if (g_lister) {
        return g_lister();
    }
    QStringList out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        out << info.systemLocation();
    }
    return out;
}

void set_serial_port_lister(std::function<QStringList()> lister) {
    g_lister = std::move(lister);
}

int serial_port_score(const QString& port) {
    // Matches at the end only: "COM3" scores 1 + 5 = 6, which stays below the USB threshold of 10.
    static const QRegularExpression kComNumber(QStringLiteral("com\\d+$"));
    const QString name = port.toLower();
    int score = 1;
    // Hints overlap and add up: "/dev/cu.usbmodem1" matches both "usbmodem" and "usb" and scores
    // 21.
    for (const QString& hint : kUsbHints) {
        score += name.contains(hint) ? 10 : 0;
    }
    if (kComNumber.match(name).hasMatch()) {
        score += 5;
    }
    return score;
}

QStringList candidate_serial_ports() {
    QStringList ports = list_serial_ports();
    // macOS lists a device under both a tty and a cu name; keeping only the cu names avoids
    // offering it twice. Systems without such names keep their full list.
    if (std::any_of(ports.begin(), ports.end(), is_call_out)) {
        ports.removeIf([](const QString& port) { return !is_call_out(port); });
    }
    ports.removeIf(is_ignored);
    return ports;
}

std::optional<QString> auto_detect_serial_port(const QString& preferred) {
    const QStringList candidates = candidate_serial_ports();
    if (candidates.isEmpty()) {
        return std::nullopt;
    }
    if (!preferred.isEmpty() && candidates.contains(preferred)) {
        return preferred;
    }
    // In the system's order, only a higher score replaces the pick, so ties keep their order.
    QString best;
    int best_score = -1;
    for (const QString& port : candidates) {
        const int score = serial_port_score(port);
        if (score > best_score) {
            best = port;
            best_score = score;
        }
    }
    // Two plain COM ports score 6 each and give no pick, while a single one is returned despite
    // its low score.
    if (best_score < 10 && candidates.size() > 1) {
        return std::nullopt;
    }
    return best;
}

}  // namespace vendello::app
