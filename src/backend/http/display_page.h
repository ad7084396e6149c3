#pragma once

#include <string>

namespace vendello::backend {

// The customer display as one self-contained web page for a tablet or an old phone facing the
// buyer: it follows /api/display/{till} (the till from its address) with the board token of its
// own address, about twice a second, and needs nothing from outside.
const std::string& display_page_html();

}  // namespace vendello::backend
