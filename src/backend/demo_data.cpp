#include "backend/demo_data.h"

namespace vendello::backend {

void seed_if_empty(Database& db) {
    (void)db;
}

}  // namespace vendello::backend
