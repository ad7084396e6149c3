#pragma once

// The shop's equipment settings as the desktop uses them: which scanner and how it is connected,
// which receipt and price-tag printers, and whether equipment is picked up automatically. They
// live in the server's settings under the `wh_` keys and are read and written through the
// settings model, which follows their changes (app_events().settings_changed).

#include <QString>
#include <QStringList>

#include <optional>

#include "app/api/settings_model.h"

namespace vendello::app {

// The first item of every printer list: no printer is fixed, the print dialog asks each time.
// Never stored and never resolved to a printer.
inline const QString kNonePrinter = QStringLiteral("— Спрашивать каждый раз —");
// The first item of every model list, and the model when none is set.
inline const QString kNoneDevice = QStringLiteral("— Не выбран —");

// The model choices of the settings screen, each beginning with kNoneDevice. Labels only.
const QStringList& scanner_model_options();
const QStringList& receipt_model_options();
const QStringList& label_model_options();

struct EquipmentSettings {
    QString scanner_model = kNoneDevice;
    QString scanner_mode = QStringLiteral("hid");  // "hid" or "serial"
    QString scanner_port{};
    QString receipt_printer{};
    QString receipt_model = kNoneDevice;
    QString label_printer{};
    QString label_model = kNoneDevice;
    QString auto_connect = QStringLiteral("1");  // "1" or "0"

    bool auto_connect_on() const { return auto_connect == QLatin1String("1"); }
};

// The fields to write; an absent field is left as stored.
struct EquipmentUpdate {
    std::optional<QString> scanner_model{};
    std::optional<QString> scanner_mode{};
    std::optional<QString> scanner_port{};
    std::optional<QString> receipt_printer{};
    std::optional<QString> receipt_model{};
    std::optional<QString> label_printer{};
    std::optional<QString> label_model{};
    std::optional<QString> auto_connect{};
};

// As the settings model holds them; no request waits for them. Before the model has read the
// current server's map, every default.
EquipmentSettings load_equipment_settings();
// Writes the present fields one setting at a time, in the order of EquipmentSettings, through
// the settings model (off the UI thread); `write` hears the answer.
void save_equipment_settings(const EquipmentUpdate& update, SettingWrite write = {});
// True for the keys the equipment settings live under.
bool is_equipment_key(const QString& key);

}  // namespace vendello::app
