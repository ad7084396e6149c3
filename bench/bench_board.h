#pragma once

#include <functional>
#include <string>

#include "bench_support.h"

namespace httplib {
class Client;
}

namespace vendello::bench {

// The order board's feed in both modes, as the board asks for it every few seconds.
void measure_board(httplib::Client& client, const std::function<void(ResultRow)>& add_row,
                   const std::function<void(bool, const std::string&)>& check);

}  // namespace vendello::bench
