#include "app/devices/equipment_settings.h"

#include <map>
#include <string>

namespace vendello::app {

namespace {

using SettingsMap = std::map<std::string, std::string>;

// A missing key and an empty value look the same to callers; or_default then replaces both.
QString stored(const SettingsMap& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? QString() : QString::fromStdString(it->second);
}

QString or_default(const QString& value, const QString& fallback) {
    return value.isEmpty() ? fallback : value;
}

// Reduces the stored word to "1" or "0", the form auto_connect_on() compares with. Only the listed
// words turn it off: " Off " becomes "0", while an empty or unknown value becomes "1".
QString auto_connect_flag(const QString& stored_value) {
    static const QStringList kOff{QStringLiteral("0"), QStringLiteral("off"),
                                  QStringLiteral("false"), QStringLiteral("no")};
    return kOff.contains(stored_value.trimmed().toLower()) ? QStringLiteral("0")
                                                           : QStringLiteral("1");
}

void add(SettingsModel::Values& values, const char* key, const std::optional<QString>& value) {
    if (value) {
        values.emplace_back(key, value->toStdString());
    }
}

}  // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
// The same holds for the two lists below.
const QStringList& scanner_model_options() {
    static const QStringList kOptions{kNoneDevice,
                                      QStringLiteral("Honeywell Voyager 1200g"),
                                      QStringLiteral("Zebra DS2208"),
                                      QStringLiteral("Datalogic QuickScan"),
                                      QStringLiteral("Mertech 2210"),
                                      QStringLiteral("Атол SB2108")};
    return kOptions;
}

const QStringList& receipt_model_options() {
    static const QStringList kOptions{kNoneDevice,
                                      QStringLiteral("АТОЛ 30Ф"),
                                      QStringLiteral("Штрих-М"),
                                      QStringLiteral("Epson TM-T20"),
                                      QStringLiteral("АТОЛ 11Ф"),
                                      QStringLiteral("РР-01Ф")};
    return kOptions;
}

const QStringList& label_model_options() {
    static const QStringList kOptions{kNoneDevice,
                                      QStringLiteral("Godex G500"),
                                      QStringLiteral("Xprinter XP-420B"),
                                      QStringLiteral("TSC TE200"),
                                      QStringLiteral("Zebra GK420t"),
                                      QStringLiteral("Атол BP21")};
    return kOptions;
}

EquipmentSettings load_equipment_settings() {
    const SettingsMap& map = settings_model().values();
    EquipmentSettings out;
    out.scanner_model = or_default(stored(map, "wh_scanner"), kNoneDevice);
    out.scanner_mode =
        or_default(stored(map, "wh_scanner_mode").trimmed().toLower(), QStringLiteral("hid"));
    out.scanner_port = stored(map, "wh_scanner_port").trimmed();
    out.receipt_printer = stored(map, "wh_receipt_printer").trimmed();
    out.receipt_model = or_default(stored(map, "wh_receipt_model"), kNoneDevice);
    out.label_printer = stored(map, "wh_label_printer").trimmed();
    out.label_model = or_default(stored(map, "wh_label_model"), kNoneDevice);
    out.auto_connect = auto_connect_flag(stored(map, "wh_equipment_auto"));
    return out;
}

void save_equipment_settings(const EquipmentUpdate& update, SettingWrite write) {
    SettingsModel::Values values;
    add(values, "wh_scanner", update.scanner_model);
    add(values, "wh_scanner_mode", update.scanner_mode);
    add(values, "wh_scanner_port", update.scanner_port);
    add(values, "wh_receipt_printer", update.receipt_printer);
    add(values, "wh_receipt_model", update.receipt_model);
    add(values, "wh_label_printer", update.label_printer);
    add(values, "wh_label_model", update.label_model);
    add(values, "wh_equipment_auto", update.auto_connect);
    settings_model().write(std::move(values), std::move(write));
}

bool is_equipment_key(const QString& key) {
    static const QStringList kKeys{
        QStringLiteral("wh_scanner"),       QStringLiteral("wh_scanner_mode"),
        QStringLiteral("wh_scanner_port"),  QStringLiteral("wh_receipt_printer"),
        QStringLiteral("wh_receipt_model"), QStringLiteral("wh_label_printer"),
        QStringLiteral("wh_label_model"),   QStringLiteral("wh_equipment_auto")};
    return kKeys.contains(key);
}

}  // namespace vendello::app
