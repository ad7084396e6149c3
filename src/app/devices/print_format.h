#pragma once

// Text rules shared by the printed documents: money, quantities, dates and HTML escaping.

#include <QString>

namespace vendello::app {

// The money text of the screens: "1 234 ₽", and "85,50 ₽" for a value with kopecks.
QString print_money(double amount);
// The CSS font list of printed monospaced text: "Menlo", "Courier New", then the monospaced
// face this machine has, by name: the rich-text engine does not fall back to the generic
// `monospace` once the faces named before it are missing.
QString monospace_font_css();
// A whole number when within 0.0005 of one, else up to six significant digits: "2", "1.5".
QString print_qty(double qty);
// "YYYY-MM-DD HH:MM:SS" (a "T" may stand for the blank, anything may follow the seconds) as
// "DD.MM.YYYY HH:MM"; text that does not parse comes back unchanged.
QString print_datetime(const QString& stamp);
// Now as "DD.MM.YYYY HH:MM".
QString print_now();
// Trimmed and HTML-escaped, ready to put into a document.
QString html_text(const QString& value);

}  // namespace vendello::app
