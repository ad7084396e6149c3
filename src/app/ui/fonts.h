#pragma once

// The two font families: Inter for body text, Outfit for headings, each falling back to what
// the system has. The program starts without any font file of its own.

#include <QFont>

namespace vendello::app {

// Registers the font files of assets/fonts once per process, skipping missing ones.
void load_app_fonts();
QFont font_body(int size = 13, QFont::Weight weight = QFont::Normal);
QFont font_head(int size = 14, QFont::Weight weight = QFont::Bold);

}  // namespace vendello::app
