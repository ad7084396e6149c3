#include "backend/data/database_file.h"

#include "backend/db/schema.h"

namespace vendello::backend {

namespace fs = std::filesystem;

Database connect(const std::optional<fs::path>& path) {
    const fs::path file = path ? *path : db_path();
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    return Database::open(file);
}

void init_db(Database& db) {
    // One transaction: a failed start leaves the file as it was, and of two start-ups that
    // prepare the same file at once the second reads the version the first wrote.
    Transaction transaction(db);
    prepare_schema(db);
    transaction.commit();
}

Database init_db() {
    Database db = connect();
    init_db(db);
    return db;
}

}  // namespace vendello::backend
