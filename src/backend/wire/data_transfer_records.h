#pragma once

#include <cstdint>
#include <string>

#include "backend/wire/records.h"

namespace vendello::backend {

// The `path` query of the data routes (required: 422 without it).
struct DataPathQuery {
    std::string path;

    static constexpr auto fields() {
        return std::tuple{field("path", &DataPathQuery::path).required()};
    }
};

struct DataDirOut {
    std::string path;
    bool custom = false;

    static constexpr auto fields() {
        return std::tuple{field("path", &DataDirOut::path), field("custom", &DataDirOut::custom)};
    }
};

struct DataDirSetOut {
    std::string path;
    bool restart_required = true;

    static constexpr auto fields() {
        return std::tuple{field("path", &DataDirSetOut::path),
                          field("restart_required", &DataDirSetOut::restart_required)};
    }
};

struct ExportOut {
    std::string path;
    std::int64_t size = 0;
    bool ok = true;

    static constexpr auto fields() {
        return std::tuple{field("path", &ExportOut::path), field("size", &ExportOut::size),
                          field("ok", &ExportOut::ok)};
    }
};

struct ImportOut {
    bool ok = true;
    std::string safety_backup;
    bool restart_recommended = true;
    std::string source;

    static constexpr auto fields() {
        return std::tuple{field("ok", &ImportOut::ok),
                          field("safety_backup", &ImportOut::safety_backup),
                          field("restart_recommended", &ImportOut::restart_recommended),
                          field("source", &ImportOut::source)};
    }
};

}  // namespace vendello::backend
