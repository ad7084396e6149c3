#pragma once

// The diagnostic report behind "Проверить" of the equipment settings: what the system offers
// and whether the scanner and the two printers are ready.

#include <QString>
#include <QStringList>

namespace vendello::app {

struct ScannerCheck {
    QString mode{};
    QString model{};
    QString port{};
    bool ok = false;
    QString note{};
};

struct PrinterCheck {
    QString name{};
    QString model{};
    bool ok = false;
    QString note{};
};

struct EquipmentReport {
    QStringList printers{};
    QStringList ports{};
    bool auto_connect = false;
    ScannerCheck scanner;
    PrinterCheck receipt;
    PrinterCheck label;
};

EquipmentReport check_equipment();

}  // namespace vendello::app
