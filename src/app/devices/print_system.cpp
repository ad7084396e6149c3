/*
 * Gives callers one PrintSystem to print through: Qt's own, or one put in its place.
 * set_print_system changes what the next print_system() call returns, so a reference kept from an
 * earlier call still points to the former one.
 */
#include "app/devices/print_system.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace vendello::app {

namespace {

class QtPrintSystem : public PrintSystem {
public:
    QStringList printer_names() override {
        QStringList out;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            out << info.printerName();
        }
        return out;
    }
    QString default_printer() override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<QPrinter> create_printer(QPrinter::PrinterMode mode,
                                             const QString& name) override {
        auto printer = std::make_unique<QPrinter>(mode);
        // Without a name the QPrinter stays on the printer it starts with, the system default.
        if (!name.isEmpty()) {
            printer->setPrinterName(name);
        }
        return printer;
    }
    bool run_print_dialog(QWidget* parent, QPrinter& printer, const QString& title) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        return dialog.exec() == QDialog::Accepted;
    }
    void print(QPrinter& printer, QTextDocument& document) override { document.print(&printer); }
};

// Borrowed: whoever installs an object must reset this before destroying it.
PrintSystem* g_override = nullptr;

}  // namespace

PrintSystem& print_system() {
    static QtPrintSystem system;
    return g_override ? *g_override : system;
}

void set_print_system(PrintSystem* system) {
    g_override = system;
}

}  // namespace vendello::app
