#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"

namespace vendello::bench {

// What a run of clients did: every request's latency, the writes among them and the failures.
struct LoadResult {
    Samples all;
    Samples writes;
    // The requests of the client beside the workstations, when there is one.
    Samples beside;
    std::size_t errors = 0;
    double seconds = 0;
    double writes_per_second() const { return seconds > 0 ? writes.size() / seconds : 0; }
    double requests_per_second() const { return seconds > 0 ? all.size() / seconds : 0; }
};

// `clients` workstations, each on its own keep-alive connection, for `seconds`. With
// `writes_only` every request is a one- or two-line cash sale; otherwise a terminal's mix of
// searches, product and sale reads, the current shift, the day's dashboard and sales. With
// `beside` one more client asks for those paths in turn, over and over, meanwhile.
LoadResult run_load(const ServerProcess& server, int clients, double seconds, bool writes_only,
                    const std::vector<std::int64_t>& products,
                    const std::vector<std::string>& beside = {});

}  // namespace vendello::bench
