#include "bench_board.h"

#include <httplib.h>

#include <cstdio>

namespace vendello::bench {

void measure_board(httplib::Client& client, const std::function<void(ResultRow)>& add_row,
                   const std::function<void(bool, const std::string&)>& check) {
    for (const char* mode : {"orders", "tasks"}) {
        const auto set = client.Put(std::string("/api/settings/tv_screen_mode?value=") + mode, "",
                                    "application/json");
        if (!set || set->status != 200) {
            check(false, std::string("board mode could not be set to ") + mode);
            return;
        }
        std::size_t bytes = 0;
        const Samples samples =
            measure(100, [&] { bytes = must_get(client, "/api/board?limit=12").size(); });
        add_row({std::string("board feed GET /api/board, ") + mode,
                 samples,
                 {},
                 std::to_string(bytes) + " bytes"});
        char text[96];
        std::snprintf(text, sizeof text, "board refresh (%s) < 30 ms: %.1f ms", mode,
                      samples.median());
        check(samples.median() < 30, text);
    }
}

}  // namespace vendello::bench
