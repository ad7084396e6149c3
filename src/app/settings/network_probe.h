#pragma once

// Asking a server whether it answers and takes an access key, as a workstation will ask it.

#include <QString>

#include "app/api/api_client.h"

namespace vendello::app {

struct ProbeAnswer {
    // The health answer's `products`, "—" when absent.
    QString products;
};

// Health (open to all) and then a request the access check guards, so a wrong key fails with
// the server's own 401 message. Runs on a call runner's worker.
ProbeAnswer probe_server(ApiClient& client);

// A probe's short-lived client waits this long.
inline constexpr int kProbeTimeoutSeconds = 8;

}  // namespace vendello::app
