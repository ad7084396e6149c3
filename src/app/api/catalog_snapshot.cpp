#include "app/api/catalog_snapshot.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "app/api/product_json.h"
#include "backend/config/storage.h"
#include "backend/wire/records.h"

namespace vendello::app {

namespace {

using Json = nlohmann::json;

constexpr int kFormat = 1;

std::string utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

std::filesystem::path catalog_snapshot_path() {
    return backend::app_config_path().parent_path() / "catalog.json";
}

void save_catalog_snapshot(const CatalogSnapshot& snapshot, const std::filesystem::path& path) {
    Json products = Json::array();
    for (const Product& p : snapshot.products) {
        products.push_back(product_json(p));
    }
    Json categories = Json::array();
    for (const backend::CategoryOut& c : snapshot.categories) {
        categories.push_back(Json::parse(backend::write_record_text(c)));
    }
    const Json file{{"format", kFormat},
                    {"version", snapshot.version},
                    {"saved_at", utf8(snapshot.saved_at.toString(Qt::ISODate))},
                    {"products", std::move(products)},
                    {"categories", std::move(categories)}};
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << file.dump();
        out.flush();
        if (!out) {
            throw std::runtime_error("Не удалось записать каталог: " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

std::optional<CatalogSnapshot> load_catalog_snapshot(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const Json file = Json::parse(text.str(), nullptr, false);
    if (!file.is_object() || file.value("format", 0) != kFormat ||
        !file.value("products", Json()).is_array()) {
        return std::nullopt;
    }
    CatalogSnapshot snapshot;
    snapshot.version = file.value("version", std::string());
    snapshot.saved_at = QDateTime::fromString(json_text(file, "saved_at"), Qt::ISODate);
    for (const Json& row : file["products"]) {
        if (row.is_object()) {
            snapshot.products.push_back(product_of_json(row));
        }
    }
    for (const Json& row : file.value("categories", Json::array())) {
        try {
            snapshot.categories.push_back(
                backend::parse_record<backend::CategoryOut>(row, "категория"));
        } catch (const std::exception&) {
            // A category that no longer reads is left out; the products keep their names.
        }
    }
    return snapshot;
}

QString catalog_age_text(const QDateTime& saved_at) {
    return QStringLiteral("Каталог от %1").arg(saved_at.toString(QStringLiteral("dd.MM HH:mm")));
}

}  // namespace vendello::app
