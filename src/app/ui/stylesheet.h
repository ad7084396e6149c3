#pragma once

// The application stylesheet: a template filled from one of two ten-colour palettes, a shared
// component block and, for dark, a remap of literal light colours plus three dark-only blocks.

#include <QString>
#include <utility>
#include <vector>

namespace vendello::app {

struct PaletteEntry {
    const char* key;
    const char* colour;
};

// The ten keys of the template, in the same order in both variants.
const std::vector<PaletteEntry>& light_palette();
const std::vector<PaletteEntry>& dark_palette();

// The literal light → dark replacements, applied in order.
const std::vector<std::pair<QString, QString>>& dark_remap();
// A light rule text with the replacements applied.
QString remap_to_dark(QString text);

QString build_stylesheet(bool dark = false);

// The raw blocks (stylesheet_blocks.cpp).
const char* stylesheet_template();
const char* stylesheet_shared_block();
const char* stylesheet_dark_base();
const char* stylesheet_dark_overrides();
const char* stylesheet_dark_inline_fixes();

}  // namespace vendello::app
