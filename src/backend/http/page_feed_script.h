#pragma once

#include <string>

namespace vendello::backend {

// The part of the screens' web pages (the order board, the customer display) that reads their
// feed: naiveMs() and two() for the server's wall-clock time, and readFeed(), which fetches
// `feedUrl`, notes `lastOk` and `clockOffset`, hands the answer to the page's render(feed) and
// then calls its tick(). The page declares those names; the text goes inside its <script>.
const std::string& page_feed_script();

}  // namespace vendello::backend
