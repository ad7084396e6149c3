#pragma once

// The seam between the program and the system's printing: the printers the system offers, the
// print dialog and the last step that sends a laid-out document to a printer. The default one
// uses Qt's print support; tests install one that lists printers of their own and prints to PDF.

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDocument;
class QWidget;

namespace vendello::app {

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // The names of the printers available now, as the system reports them.
    virtual QStringList printer_names() = 0;
    // The system's default printer, empty when there is none.
    virtual QString default_printer() = 0;
    // A printer in `mode` that prints to the printer `name` (the default one when empty).
    virtual std::unique_ptr<QPrinter> create_printer(QPrinter::PrinterMode mode,
                                                     const QString& name) = 0;
    // Shows the print dialog for `printer` titled `title`; true when the user accepted.
    virtual bool run_print_dialog(QWidget* parent, QPrinter& printer, const QString& title) = 0;
    // Lays the document out on the printer's pages and prints it.
    virtual void print(QPrinter& printer, QTextDocument& document) = 0;
};

PrintSystem& print_system();
// Not owned; nullptr restores the system's own printing.
void set_print_system(PrintSystem* system);

}  // namespace vendello::app
