#include "backend/db/text_fold.h"

#include <sqlite3.h>
#include <utf8proc.h>

#include <cstdlib>

namespace vendello::backend {

namespace {

bool is_ascii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string full_fold(std::string_view text) {
    utf8proc_uint8_t* folded = nullptr;
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
    const utf8proc_ssize_t n =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &folded, options);
    if (n < 0) {
        return std::string(text);
    }
    std::string out(reinterpret_cast<const char*>(folded), static_cast<size_t>(n));
    std::free(folded);
    return out;
}

// The fold of every code point of the Cyrillic block U+0400..U+04FF, taken from the full fold
// itself, so the quick path below can never disagree with it. A code point whose fold leaves
// the block is not `single` and sends its text to the full fold.
struct CyrillicFold {
    char32_t to[256] = {};
    bool single[256] = {};
};

const CyrillicFold& cyrillic_fold() {
    static const CyrillicFold table = [] {
        CyrillicFold t;
        for (char32_t cp = 0x400; cp <= 0x4FF; ++cp) {
            const char bytes[2] = {static_cast<char>(0xC0 | (cp >> 6)),
                                   static_cast<char>(0x80 | (cp & 0x3F))};
            const std::string folded = full_fold(std::string_view(bytes, 2));
            const auto lead = folded.size() == 2 ? static_cast<unsigned char>(folded[0]) : 0;
            if (lead >= 0xD0 && lead <= 0xD3) {
                t.to[cp - 0x400] = static_cast<char32_t>(
                    ((lead & 0x1F) << 6) | (static_cast<unsigned char>(folded[1]) & 0x3F));
                t.single[cp - 0x400] = true;
            }
        }
        return t;
    }();
    return table;
}

// Folds text made only of ASCII and Cyrillic letters, the shop's everyday names, without the
// full Unicode machinery. False when anything else appears (a combining mark may compose with
// the letter before it, so such text takes the full fold).
bool quick_fold(std::string_view text, std::string& out) {
    const CyrillicFold& table = cyrillic_fold();
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c));
            ++i;
            continue;
        }
        if (c < 0xD0 || c > 0xD3 || i + 1 >= text.size()) {
            return false;
        }
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        const std::size_t index = (((c & 0x1F) << 6) | (next & 0x3F)) - 0x400;
        if (!table.single[index]) {
            return false;
        }
        const char32_t to = table.to[index];
        out.push_back(static_cast<char>(0xC0 | (to >> 6)));
        out.push_back(static_cast<char>(0x80 | (to & 0x3F)));
        i += 2;
    }
    return true;
}

constexpr char32_t kSmallYe = 0x435;  // е
constexpr char32_t kSmallYo = 0x451;  // ё

// One character's place in the order of names: its case-folded code point, with "ё" in the place
// of "е" and marked, so that it sorts beside "е" and after it only when all else is equal.
struct NameLetter {
    char32_t primary = 0;
    bool yo = false;
};

// Reads the character at `at` and moves past it. A byte that starts no valid character stands
// for itself.
NameLetter next_name_letter(const unsigned char* text, int size, int& at) {
    const unsigned char c = text[at];
    if (c < 0x80) {
        ++at;
        return {c >= 'A' && c <= 'Z' ? static_cast<char32_t>(c + 32) : c, false};
    }
    utf8proc_int32_t cp = 0;
    // Cyrillic, the everyday case, is decoded here; anything else by utf8proc.
    if (c >= 0xD0 && c <= 0xD3 && at + 1 < size && (text[at + 1] & 0xC0) == 0x80) {
        cp = ((c & 0x1F) << 6) | (text[at + 1] & 0x3F);
        at += 2;
    } else {
        const utf8proc_ssize_t n = utf8proc_iterate(text + at, size - at, &cp);
        if (n <= 0) {
            ++at;
            return {c, false};
        }
        at += static_cast<int>(n);
    }
    char32_t folded = static_cast<char32_t>(cp);
    if (folded >= 0x400 && folded <= 0x4FF) {
        static const CyrillicFold& table = cyrillic_fold();
        if (table.single[folded - 0x400]) {
            folded = table.to[folded - 0x400];
        }
    } else {
        folded = static_cast<char32_t>(utf8proc_tolower(cp));
    }
    if (folded == kSmallYo) {
        return {kSmallYe, true};
    }
    return {folded, false};
}

void append_utf8(std::string& out, char32_t cp) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

int compare_names(void*, int size_a, const void* a, int size_b, const void* b) {
    const auto* text_a = static_cast<const unsigned char*>(a);
    const auto* text_b = static_cast<const unsigned char*>(b);
    int at_a = 0;
    int at_b = 0;
    // The first place where one has "е" and the other "ё", for a tie of everything else.
    int tie = 0;
    while (at_a < size_a && at_b < size_b) {
        const NameLetter x = next_name_letter(text_a, size_a, at_a);
        const NameLetter y = next_name_letter(text_b, size_b, at_b);
        if (x.primary != y.primary) {
            return x.primary < y.primary ? -1 : 1;
        }
        if (tie == 0 && x.yo != y.yo) {
            tie = x.yo ? 1 : -1;
        }
    }
    if (at_a < size_a) {
        return 1;
    }
    if (at_b < size_b) {
        return -1;
    }
    return tie;
}

void sql_casefold(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    const std::string_view text(raw ? raw : "", static_cast<size_t>(size));
    // Called once per row and column in a search: one buffer per thread, no allocation per call.
    thread_local std::string folded;
    if (!quick_fold(text, folded)) {
        folded = full_fold(text);
    }
    sqlite3_result_text(ctx, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string fold_case(std::string_view text) {
    if (is_ascii(text)) {
        return ascii_lower(text);
    }
    std::string out;
    if (quick_fold(text, out)) {
        return out;
    }
    return full_fold(text);
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

void register_text_functions(sqlite3* db) {
    sqlite3_create_function_v2(db, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &sql_casefold, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, kNameCollation, SQLITE_UTF8, nullptr, &compare_names, nullptr);
}

std::string name_sort_key(std::string_view name) {
    // The letters' places in UTF-8, whose byte order is the order of code points and in which
    // no character is the start of another; then, past a zero byte that no place has, one byte
    // per letter telling "ё" from "е" for the tie.
    const auto* text = reinterpret_cast<const unsigned char*>(name.data());
    const int size = static_cast<int>(name.size());
    std::string key;
    std::string yo;
    key.reserve(name.size() + name.size() / 2 + 1);
    for (int at = 0; at < size;) {
        const NameLetter letter = next_name_letter(text, size, at);
        append_utf8(key, letter.primary);
        yo.push_back(letter.yo ? '\x02' : '\x01');
    }
    key.push_back('\0');
    return key + yo;
}

int compare_names(std::string_view a, std::string_view b) {
    return compare_names(nullptr, static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()),
                         b.data());
}

}  // namespace vendello::backend
