#include "app/devices/html_printing.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include "app/devices/print_system.h"
#include "app/devices/printer_choice.h"
#include "app/ui/message_box.h"

namespace vendello::app {

namespace {

constexpr double kCustomPageMarginMm = 2;
constexpr double kPrinterPageMarginMm = 8;
constexpr double kReferenceDpi = 96;
constexpr int kReferenceDotsPerMeter = 3780;  // 96 dpi

const QString kNoPrinterText = QStringLiteral(
    "Принтер не настроен. Добавьте принтер в системе и выберите его в Настройках → Склад.");

}  // namespace

std::unique_ptr<QPrinter> make_printer(const std::optional<QString>& preferred, bool high_res) {
    return print_system().create_printer(
        high_res ? QPrinter::HighResolution : QPrinter::ScreenResolution,
        preferred.value_or(QString()));
}

bool print_html_document(const HtmlPrintJob& job) {
    const std::optional<QString> printer_name = resolve_printer_name(job.preferred_printer);
    const std::unique_ptr<QPrinter> printer = make_printer(printer_name);
    // The job's name in the spooler's queue.
    printer->setDocName(job.title);
    const double width = job.page_width_mm.value_or(0);
    const double height = job.page_height_mm.value_or(0);
    // A printer that refuses a size or margins still prints on what it has.
    if (width != 0 && height != 0) {
        printer->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                                       QPageSize::ExactMatch));
        const double m = kCustomPageMarginMm;
        printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
    } else {
        const double m = kPrinterPageMarginMm;
        printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
    }
    if (job.force_dialog || !printer_name) {
        if (print_system().printer_names().isEmpty()) {
            // Qt's dialog would offer only a PDF file, and a cancelled dialog says nothing.
            AppMessageBox::warning(job.parent, QStringLiteral("Печать"), kNoPrinterText);
            return false;
        }
        if (!print_system().run_print_dialog(job.parent, *printer, job.title)) {
            return false;
        }
    }
    // Laid out on pages of the printer's printable area, in pixels of 1/96 inch, so that the
    // document's pixel and point sizes keep their size on paper. Without a page size the
    // rich-text engine would add margins of 2 cm of its own, wider than a price tag.
    QImage reference(1, 1, QImage::Format_RGB32);
    reference.setDotsPerMeterX(kReferenceDotsPerMeter);
    reference.setDotsPerMeterY(kReferenceDotsPerMeter);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&reference);
    document.setHtml(job.html);
    // The page margins frame the document; the documents bring their own inner spacing.
    document.setDocumentMargin(0);
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    document.setPageSize(area.size() * (kReferenceDpi / 72.0));
    print_system().print(*printer, document);
    return true;
}

}  // namespace vendello::app
