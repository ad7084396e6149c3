#include "app/settings/network_probe.h"

#include "app/api/auth_api.h"

namespace vendello::app {

ProbeAnswer probe_server(ApiClient& client) {
    const Json health = client.health();
    AuthApi(client).status();
    ProbeAnswer out{QStringLiteral("—")};
    if (health.is_object()) {
        const auto it = health.find("products");
        if (it != health.end() && it->is_number()) {
            out.products = QString::number(it->get<long long>());
        } else if (it != health.end() && it->is_string()) {
            out.products = QString::fromStdString(it->get<std::string>());
        }
    }
    return out;
}

}  // namespace vendello::app
