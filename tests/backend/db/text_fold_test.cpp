#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <string>

#include "backend/db/sqlite_db.h"
#include "backend/db/text_fold.h"

using namespace vendello::backend;

namespace {

// Full Unicode case folding with composition: the reference the quick path must match.
std::string reference_fold(const std::string& text) {
    utf8proc_uint8_t* folded = nullptr;
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
    const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                static_cast<utf8proc_ssize_t>(text.size()), &folded, options);
    std::string out(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(n));
    std::free(folded);
    return out;
}

std::string encode(char32_t cp) {
    utf8proc_uint8_t bytes[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), bytes);
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

}  // namespace

TEST(TextFoldTest, EveryCyrillicLetterFoldsAsTheFullFold) {
    for (char32_t cp = 0x400; cp <= 0x4FF; ++cp) {
        const std::string letter = encode(cp);
        EXPECT_EQ(fold_case(letter), reference_fold(letter)) << static_cast<int>(cp);
        const std::string word = "Ab" + letter + "Я1";
        EXPECT_EQ(fold_case(word), reference_fold(word)) << static_cast<int>(cp);
    }
}

TEST(TextFoldTest, MixedAndUnusualTextMatchesTheFullFold) {
    const std::string cases[] = {
        "",
        "Кабель USB-C 123",
        "ЁЛКА Ёлка ёлка",
        "И\xcc\x86"
        "ГРА",                // И + combining breve composes to Й
        "ΣΊΣΥΦΟΣ Straße ǅ",   // Greek, German sharp s, a title-case digraph
        "Ӏ палочка ӀӀ",       // a letter whose fold is another letter of the block
        "ʼn and ﬀ ligature",  // folds that grow
        "emoji 😀 Ж",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(fold_case(text), reference_fold(text)) << text;
    }
    // Invalid UTF-8 is returned unchanged.
    const std::string broken = "Ж\xd0";
    EXPECT_EQ(fold_case(broken), broken);
    EXPECT_EQ(fold_case("\xff"
                        "ABC"),
              "\xff"
              "ABC");
}

// Names in the order of the Russian alphabet: "Ё" beside "Е" rather than before "А", case
// folded in both alphabets, Latin and digits among themselves as NOCASE has them.
TEST(NameOrderTest, RussianAlphabetWithYoBesideYe) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"Батарейки", "Ёлочная гирлянда", -1},
        {"Ёлочная гирлянда", "Жёлудь", -1},
        {"Ёлочная гирлянда", "Ель", -1},
        {"еда", "ёж", -1},
        {"ель", "ёль", -1},  // a tie of everything else: "е" before "ё"
        {"Ёль", "ёль", 0},
        {"абв", "АБВ", 0},
        {"яблоко", "Юла", 1},
        {"Zeta", "альфа", -1},
        {"apple", "Banana", -1},
        {"10", "9", -1},
        {"Кот", "Котёнок", -1},
        {"", "А", -1},
    };
    for (const Case& c : cases) {
        const int got = compare_names(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " | " << c.b;
        const int back = compare_names(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " | " << c.a;
        // The sort key of the long lists gives the same order.
        const int by_key = name_sort_key(c.a).compare(name_sort_key(c.b));
        EXPECT_EQ((by_key > 0) - (by_key < 0), c.sign) << c.a << " | " << c.b;
    }
}

// Every connection the program opens sorts by it, the read pool's as much as the writer.
TEST(NameOrderTest, OpenedConnectionSortsByIt) {
    Database db = Database::open(":memory:");
    db.exec(
        "CREATE TABLE t (name TEXT);"
        "INSERT INTO t VALUES ('Ёлка'), ('банка'), ('Арбуз'), ('ель'), ('Box');");
    std::string order;
    auto st = db.query("SELECT name FROM t ORDER BY name COLLATE russian");
    while (st.step()) {
        order += st.text(0) + " ";
    }
    EXPECT_EQ(order, "Box Арбуз банка Ёлка ель ");
}
