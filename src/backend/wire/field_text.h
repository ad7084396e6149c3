#pragma once

// Small text rules that the task, preorder, menu and kiosk domains apply to request fields.

#include <optional>
#include <string>
#include <string_view>

#include "backend/wire/records.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

// Trimmed text, or nothing when it is absent or blank.
inline std::optional<std::string> text_or_null(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    std::string text = trim(*value);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// An edited optional text: absent keeps the current value, null or blank clears it,
// anything else is stored trimmed.
inline std::optional<std::string> patched_text(const Patch<std::string>& patch,
                                               const std::optional<std::string>& current) {
    if (!patch.present) {
        return current;
    }
    return text_or_null(patch.value);
}

// A status key as typed: trimmed and lower-cased. Statuses are ASCII words, so ASCII folding is
// enough; anything else stays as typed and fails the status check.
inline std::string status_key(std::string_view text) {
    std::string key = trim(text);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace vendello::backend
