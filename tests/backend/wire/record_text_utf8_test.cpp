// The direct text writer and the tree writer answer the same text for strings that are not
// valid UTF-8 (query values arrive percent-decoded, so any bytes can reach a record).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "backend/wire/records.h"

using namespace vendello::backend;

namespace {

struct NoteOut {
    std::string text;
    static constexpr auto fields() { return std::tuple{field("text", &NoteOut::text)}; }
};

std::string tree_text(const NoteOut& note) {
    return write_record(note).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace

TEST(RecordTextUtf8Test, BrokenSequencesAreReplacedAsTheTreeWriterReplacesThem) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;  // the JSON string's content
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"valid Cyrillic and a 4-byte sign", "w\xD0\xB6\xF0\x9F\x98\x80",
         "w\xD0\xB6\xF0\x9F\x98\x80"},
        {"three-byte lead cut short by a new sequence", "w\xEE\x95\xD9\x9B",
         "w" + fffd + "\xD9\x9B"},
        {"lead cut short by ASCII",
         "\xE2\x82"
         "a",
         fffd + "a"},
        {"lone continuation bytes", "\x80\xBF", fffd + fffd},
        {"overlong lead", "\xC0\xAF", fffd + fffd},
        {"E0 needs A0 or more", "\xE0\x80\x80", fffd + fffd + fffd},
        {"surrogate half", "\xED\xA0\x80", fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"four-byte sequence cut at the end", "x\xF0\x9F\x98", "x" + fffd},
        {"bytes that never lead", "\xF5\xFF", fffd + fffd},
    };
    for (const auto& c : cases) {
        const NoteOut note{c.bytes};
        EXPECT_EQ(write_record_text(note), "{\"text\":\"" + c.expected + "\"}") << c.what;
        EXPECT_EQ(write_record_text(note), tree_text(note)) << c.what;
    }
}
