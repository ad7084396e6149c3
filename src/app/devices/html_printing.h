#pragma once

// The one road from an HTML document to a printer.

#include <QString>

#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace vendello::app {

// A printer in high-resolution mode (screen resolution when `high_res` is false), set to
// `preferred` when one is given.
std::unique_ptr<QPrinter> make_printer(const std::optional<QString>& preferred = std::nullopt,
                                       bool high_res = true);

struct HtmlPrintJob {
    QString html{};
    // The print dialog's title.
    QString title{};
    // A stored printer name; resolved against the printers present now.
    QString preferred_printer{};
    QWidget* parent = nullptr;
    bool force_dialog = false;
    // A custom page with 2 mm margins when both are given and not zero; else the printer's own
    // page with 8 mm margins.
    std::optional<double> page_width_mm{};
    std::optional<double> page_height_mm{};
};

// Prints the document straight to the resolved printer, or through the print dialog when no
// printer resolves or the dialog is forced. False when the dialog was cancelled, or when the
// system has no printer at all, which a message says instead of the dialog.
bool print_html_document(const HtmlPrintJob& job);

}  // namespace vendello::app
