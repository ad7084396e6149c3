#include "backend/http/page_feed_script.h"

namespace vendello::backend {

namespace {

constexpr const char* kScript = R"JS(function naiveMs(text) {
  const m = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})/.exec(text || "");
  return m ? Date.UTC(+m[1], m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : null;
}
function two(n) { return String(n).padStart(2, "0"); }
async function readFeed() {
  try {
    const answer = await fetch(feedUrl, { cache: "no-store" });
    if (!answer.ok) throw new Error(String(answer.status));
    const feed = await answer.json();
    lastOk = Date.now();
    const now = naiveMs(feed.now);
    if (now !== null) clockOffset = now - lastOk;
    render(feed);
  } catch (e) {}
  tick();
}
)JS";

}  // namespace

const std::string& page_feed_script() {
    static const std::string script = kScript;
    return script;
}

}  // namespace vendello::backend
