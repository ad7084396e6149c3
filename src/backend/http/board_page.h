#pragma once

#include <string>

namespace vendello::backend {

// The order board as one self-contained web page for a smart TV: it reads /api/board with the
// board token of its own address every few seconds and needs nothing from outside.
const std::string& board_page_html();

}  // namespace vendello::backend
