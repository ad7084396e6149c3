#pragma once

#include <string>

#include "backend/db/service_core.h"
#include "backend/wire/data_transfer_records.h"

namespace vendello::backend {

// Copies of the whole database: export to a file, import from the program's own file or a
// "client_sqlite" JSON export (after a safety copy), and the choice of the data directory.
class DataTransferService {
public:
    explicit DataTransferService(ServiceCore& core);

    // The data directory now in use and whether app_config.json names a custom one.
    DataDirOut data_dir_info();
    // Stores a custom data directory; it takes effect at the next start.
    DataDirSetOut set_data_directory(const std::string& path);

    // Online backup of the working database into a new file, under the service lock.
    ExportOut export_database(const std::string& dest_path);
    // Replaces the working database's content with the source's, under the service lock,
    // after a safety copy beside the working file.
    ImportOut import_database(const std::string& src_path);

private:
    ServiceCore& m_core;
};

}  // namespace vendello::backend
