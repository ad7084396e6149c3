#pragma once

// A barcode scanner on a serial or USB-serial port: the byte stream is read every 200 ms without
// waiting and cut into codes at line ends.

#include <QObject>
#include <QString>
#include <QStringDecoder>

class QSerialPort;
class QTimer;

namespace vendello::app {

class SerialBarcodeScanner : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 200;
    static constexpr int kDefaultBaud = 9600;

    explicit SerialBarcodeScanner(QObject* parent = nullptr);
    ~SerialBarcodeScanner() override;

    bool is_running() const { return m_port != nullptr; }
    QString port_name() const { return m_port_name; }
    // Characters received after the last line end, waiting for the rest of their code.
    QString pending() const { return m_buffer; }
    // The port the last start could not open for want of rights (not in the dialout group);
    // empty once a start succeeds.
    QString denied_port() const { return m_denied_port; }

    // Opens `port`; true when it is open (also when it already was).
    bool start(const QString& port, int baud = kDefaultBaud);
    void stop();
    // Starts, stops or switches ports as the equipment settings say, picking a port when the
    // stored one is absent.
    void apply_settings();
    // Reads what has arrived and emits every complete code. Driven by the timer.
    void poll();

signals:
    void barcode_scanned(const QString& code);
    void status_changed(const QString& text);

private:
    void take_codes();

    QSerialPort* m_port = nullptr;
    QString m_port_name;
    QString m_buffer;
    QString m_denied_port;
    // Keeps a character split over two reads whole.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QTimer* m_timer;
};

// Serial ports (/dev/ttyUSB*, /dev/ttyACM*) belong to the dialout group: what to do when one
// cannot be opened for want of rights.
QString dialout_hint(const QString& port);

// The process's one scanner.
SerialBarcodeScanner& get_serial_scanner();

}  // namespace vendello::app
