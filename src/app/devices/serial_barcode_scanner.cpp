#include "app/devices/serial_barcode_scanner.h"

#include <QSerialPort>
#include <QTimer>

#include "app/devices/equipment_settings.h"
#include "app/devices/serial_ports.h"

namespace vendello::app {

QString dialout_hint(const QString& port) {
    return QStringLiteral(
               "нет доступа к %1: добавьте пользователя в группу dialout (sudo usermod "
               "-aG dialout $USER) и войдите в систему заново")
        .arg(port);
}

SerialBarcodeScanner::SerialBarcodeScanner(QObject* parent)
    : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setInterval(kPollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &SerialBarcodeScanner::poll);
}

SerialBarcodeScanner::~SerialBarcodeScanner() {
    stop();
}

bool SerialBarcodeScanner::start(const QString& port, int baud) {
    const QString name = port.trimmed();
    if (name.isEmpty()) {
        emit status_changed(QStringLiteral("Порт не выбран"));
        return false;
    }
    if (is_running() && name == m_port_name) {
        return true;
    }
    stop();
    auto* serial = new QSerialPort(name, this);
    serial->setBaudRate(baud);
    if (!serial->open(QIODevice::ReadOnly)) {
        const bool denied = serial->error() == QSerialPort::PermissionError;
        const QString error = denied ? dialout_hint(name) : serial->errorString();
        delete serial;
        m_denied_port = denied ? name : QString();
        emit status_changed(QStringLiteral("Ошибка порта: ") + error);
        return false;
    }
    m_denied_port.clear();
    m_port = serial;
    m_port_name = name;
    m_buffer.clear();
    m_decoder.resetState();
    m_timer->start();
    emit status_changed(QStringLiteral("Сканер на ") + name);
    return true;
}

void SerialBarcodeScanner::stop() {
    m_timer->stop();
    if (m_port) {
        m_port->close();
        m_port->deleteLater();
        m_port = nullptr;
    }
    m_port_name.clear();
    m_buffer.clear();
}

void SerialBarcodeScanner::poll() {
    if (!m_port) {
        return;
    }
    // The timer's tick may come before the event loop has read the port: look once, without
    // waiting.
    if (m_port->bytesAvailable() == 0) {
        m_port->waitForReadyRead(0);
    }
    const QByteArray data = m_port->readAll();
    const QSerialPort::SerialPortError error = m_port->error();
    // The zero wait above reports a timeout when nothing has come; that is normal between scans,
    // so it is cleared and the port stays open.
    if (error == QSerialPort::TimeoutError) {
        m_port->clearError();
    } else if (error != QSerialPort::NoError) {
        const QString text = m_port->errorString();
        stop();
        emit status_changed(QStringLiteral("Сканер отключён: ") + text);
        return;
    }
    if (data.isEmpty()) {
        return;
    }
    // The decoder keeps the bytes of a character split between two reads until the rest arrives.
    QString text = m_decoder.decode(data);
    text.remove(QChar::ReplacementCharacter);
    m_buffer += text;
    take_codes();
}

void SerialBarcodeScanner::take_codes() {
    static const QString kCrLf = QStringLiteral("\r\n");
    for (;;) {
        // CR LF is sought first, so the pair counts as one end. If a read stops between the two,
        // "123" with CR gives 123 at once, and the LF that follows gives an empty code, which is
        // dropped. Text with no end yet waits in the buffer.
        qsizetype cut = m_buffer.indexOf(kCrLf);
        qsizetype end_length = 2;
        if (cut < 0) {
            end_length = 1;
            cut = m_buffer.indexOf(QLatin1Char('\n'));
            if (cut < 0) {
                cut = m_buffer.indexOf(QLatin1Char('\r'));
            }
        }
        if (cut < 0) {
            return;
        }
        const QString code = m_buffer.left(cut).trimmed();
        m_buffer.remove(0, cut + end_length);
        if (!code.isEmpty()) {
            emit barcode_scanned(code);
        }
    }
}

void SerialBarcodeScanner::apply_settings() {
    const EquipmentSettings settings = load_equipment_settings();
    const bool serial_mode = settings.scanner_mode == QLatin1String("serial");
    const bool hid_mode = settings.scanner_mode == QLatin1String("hid");
    if (serial_mode || (settings.auto_connect_on() && !hid_mode)) {
        std::optional<QString> port = settings.scanner_port;
        if (port->isEmpty() || !list_serial_ports().contains(*port)) {
            port = auto_detect_serial_port(settings.scanner_port);
        }
        if (port) {
            if (start(*port) && (*port != settings.scanner_port || !serial_mode)) {
                // The scanner reads even when this is not stored; the next start looks for
                // the port again.
                save_equipment_settings(
                    {.scanner_mode = QStringLiteral("serial"), .scanner_port = *port});
            }
            return;
        }
    }
    stop();
    if (serial_mode && settings.auto_connect_on()) {
        emit status_changed(QStringLiteral("COM: ожидание сканера"));
    } else if (hid_mode) {
        emit status_changed(QStringLiteral("Сканер: USB HID"));
    }
}

SerialBarcodeScanner& get_serial_scanner() {
    // Never deleted, so its timer and port are not destroyed at exit after the application object
    // is gone.
    static auto* scanner = new SerialBarcodeScanner();
    return *scanner;
}

}  // namespace vendello::app
