#include "app/api/till_number.h"

#include <algorithm>

#include "backend/config/storage.h"
#include "backend/wire/display_records.h"

namespace vendello::app {

std::int64_t configured_till() {
    const auto config = backend::load_app_config();
    const auto it = config.find("till_number");
    if (it != config.end() && it->is_number_integer()) {
        const auto till = it->get<std::int64_t>();
        if (till >= 1 && till <= backend::kMaxTills) {
            return till;
        }
    }
    return 1;
}

void set_configured_till(std::int64_t till) {
    nlohmann::json config = backend::load_app_config();
    config["till_number"] = std::clamp<std::int64_t>(till, 1, backend::kMaxTills);
    backend::save_app_config(config);
}

}  // namespace vendello::app
