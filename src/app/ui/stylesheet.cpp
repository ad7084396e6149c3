/*
 * Assembles the stylesheet text for one theme from template blocks and colour tables. Both themes
 * fill the palette placeholders and append the shared block; the dark one then swaps the remaining
 * light colours by text replacement and wraps the result in its own blocks. The tables are built
 * on first use and kept for the life of the program, so the returned references stay valid.
 */
#include "app/ui/stylesheet.h"

namespace vendello::app {

// Holds the same keys as dark_palette. A key missing from one of them would leave its placeholder
// unreplaced in that theme.
const std::vector<PaletteEntry>& light_palette() {
    static const std::vector<PaletteEntry> palette{
        {"PURPLE", "#6E4BF8"},  {"PURPLE_HOVER", "#5B3CE0"}, {"PURPLE_SOFT", "#F1ECFF"},
        {"TEXT", "#171A24"},    {"TEXT_MUTED", "#8A93A8"},   {"BG", "#F3F4FA"},
        {"PANEL", "#FFFFFF"},   {"BORDER", "#E6E8F0"},       {"DANGER", "#E5484D"},
        {"SUCCESS", "#22A06B"},
    };
    return palette;
}

const std::vector<PaletteEntry>& dark_palette() {
    static const std::vector<PaletteEntry> palette{
        {"PURPLE", "#8B72FF"},  {"PURPLE_HOVER", "#A18BFF"}, {"PURPLE_SOFT", "#2A2440"},
        {"TEXT", "#E8EAED"},    {"TEXT_MUTED", "#9AA3B5"},   {"BG", "#0F1117"},
        {"PANEL", "#171A22"},   {"BORDER", "#2C3140"},       {"DANGER", "#F07178"},
        {"SUCCESS", "#3DDC97"},
    };
    return palette;
}

namespace {

using Remap = std::vector<std::pair<QString, QString>>;

// A property-qualified replacement in both spellings ("prop: #X" and "prop:#X").
void add_property(Remap& remap, const QString& property, const QString& from, const QString& to) {
    // Matching is by plain text, so a pair for "color: #6B7280" also hits the end of
    // "border-color: #6B7280".
    remap.emplace_back(property + ": " + from, property + ": " + to);
    remap.emplace_back(property + ":" + from, property + ":" + to);
}

// Replaces the colour wherever it occurs, whatever the property; for colours that need the same
// dark value everywhere.
void add_bare(Remap& remap, std::initializer_list<const char*> from, const char* to) {
    for (const char* colour : from) {
        remap.emplace_back(colour, to);
    }
}

// The pairs are applied in this order, each to the result of the previous ones. No target colour
// is also a source, so a replaced colour is not changed again; a new pair should keep to that.
Remap make_dark_remap() {
    Remap remap;
    // White is tied to the background property because white text must stay white: "background:
    // #FFFFFF" changes, "color: #FFFFFF" does not.
    add_property(remap, "background", "#FFFFFF", "#171A22");
    add_property(remap, "background", "#FFFEFF", "#1C2030");
    add_property(remap, "background", "white", "#171A22");
    remap.emplace_back("alternate-background-color: #F9FAFE",
                       "alternate-background-color: #1C2030");
    remap.emplace_back("selection-color: #1E2330", "selection-color: #E8EAED");
    add_property(remap, "color", "#1E2330", "#E8EAED");
    add_property(remap, "color", "#171A24", "#E8EAED");
    add_property(remap, "color", "#374151", "#C5CAD6");
    for (const char* grey : {"#4B5563", "#6B7280", "#8B93A7", "#8E8E8E", "#9AA1B2"}) {
        add_property(remap, "color", grey, "#9AA3B5");
    }
    add_bare(remap, {"#F3F4FA", "#F5F6FB"}, "#0F1117");
    add_bare(remap, {"#F3F4F8", "#F7F8FC", "#F7F8FA", "#FAFBFE", "#F8F9FC"}, "#1C2030");
    add_bare(remap, {"#F5F6F8"}, "#12141C");
    add_bare(remap, {"#EEF0F6", "#EEF0F5", "#E4E7EE"}, "#232836");
    add_bare(remap, {"#EEF0F4", "#F1F2F6"}, "#2A2F3C");
    add_bare(remap, {"#E8EAF2", "#E6E8F0", "#E5E7EB", "#E2E5EC"}, "#2C3140");
    add_bare(remap, {"#D5D8E4", "#D1D5DB", "#C9CEDA"}, "#3A4154");
    add_bare(remap, {"#B4BBCB"}, "#4A5268");
    add_bare(remap, {"#F3F0FF", "#EDE9FE", "#F5F3FF", "#F8F5FF", "#F7F5FF"}, "#2A2440");
    add_bare(remap, {"#DDD6FE", "#D9D4F5"}, "#3D3560");
    add_bare(remap, {"#1E2330", "#1E1E2C", "#1A1D26", "#171A24"}, "#E8EAED");
    return remap;
}

}  // namespace

const std::vector<std::pair<QString, QString>>& dark_remap() {
    static const Remap remap = make_dark_remap();
    return remap;
}

QString remap_to_dark(QString text) {
    for (const auto& [from, to] : dark_remap()) {
        // Case matters: a colour written in lower-case hex is left alone.
        text.replace(from, to, Qt::CaseSensitive);
    }
    return text;
}

QString build_stylesheet(bool dark) {
    QString text = QString::fromUtf8(stylesheet_template());
    for (const auto& [key, colour] : dark ? dark_palette() : light_palette()) {
        // The braces are part of the search text, so {PURPLE} does not match inside
        // {PURPLE_HOVER}. This runs before the shared block is appended, so placeholders are
        // filled only in the template.
        text.replace(QStringLiteral("{%1}").arg(QLatin1String(key)), QLatin1String(colour));
    }
    text += '\n';
    text += QString::fromUtf8(stylesheet_shared_block());
    if (!dark) {
        return text;
    }
    // Runs before the dark blocks are joined on, so their colours are used as written. The dark
    // palette values already inserted are not sources in the remap and pass through unchanged.
    text = remap_to_dark(std::move(text));
    // Later rules win: base first, overrides and inline fixes last.
    return QString::fromUtf8(stylesheet_dark_base()) + '\n' + text + '\n' +
           QString::fromUtf8(stylesheet_dark_overrides()) + '\n' +
           QString::fromUtf8(stylesheet_dark_inline_fixes());
}

}  // namespace vendello::app
