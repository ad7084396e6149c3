#include "app/devices/price_tags.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <string>

#include "app/api/settings_model.h"
#include "app/devices/barcode_image.h"
#include "app/devices/equipment_settings.h"
#include "app/devices/html_printing.h"
#include "app/devices/print_format.h"
#include "app/devices/printer_choice.h"
#include "app/ui/message_box.h"
#include "backend/wire/catalog_records.h"

namespace vendello::app {

namespace {

// The blocks keep their type sizes but sit closer than on a larger page: a 40 mm tag holds
// the shop, a name of two lines, the price, the bars and the code on one page.
const QString kTagStyle = QStringLiteral(
    "<style>"
    "body{font-family:'Arial','Helvetica',sans-serif;color:#111;margin:0;padding:6px;}"
    ".shop{font-size:9pt;color:#555;margin-bottom:2px;}"
    ".name{font-size:11pt;font-weight:bold;margin-top:2px;margin-bottom:2px;line-height:100%;}"
    ".price{font-size:22pt;font-weight:800;margin:0;line-height:100%;}"
    ".bars{margin:0;line-height:100%;}"
    ".code{font-size:9pt;font-family:%1;}"
    "</style>");

// The bars' width on the tag: a third of a millimetre per module, narrower for long codes so
// that the tag holds them.
constexpr double kModuleMm = 0.33;
constexpr double kMaxBarsWidthMm = 46;
constexpr double kBarsHeightMm = 4;
// Layout units of the rich-text engine: pixels of 1/96 inch.
constexpr double kPxPerMm = 96 / 25.4;
// The name's lines: the text width is the tag less the page margins (2 mm each side) and the
// body's padding (6 px each side).
constexpr int kNameLines = 2;
constexpr double kNameWidthPx = (kPriceTagWidthMm - 2 * 2) * kPxPerMm - 2 * 6;

// A name that would take more than two lines is cut at the end of the second with an
// ellipsis, so that a long name never pushes the code onto a second page. Measured with the
// tag's own font at the engine's 96 dpi.
QString name_in_two_lines(const QString& name) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // 11 pt as the engine lays it out on its 96 dpi reference device.
    font.setPixelSize(qRound(11 * 96 / 72.0));
    QTextLayout layout(name, font);
    layout.beginLayout();
    int lines = 0;
    int last_start = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kNameWidthPx);
        if (++lines > kNameLines) {
            break;
        }
        last_start = line.textStart();
    }
    layout.endLayout();
    if (lines <= kNameLines) {
        return name;
    }
    // The second line keeps what fits before the ellipsis.
    const QString second =
        QFontMetricsF(font).elidedText(name.mid(last_start), Qt::ElideRight, kNameWidthPx);
    return name.left(last_start) + second;
}

QString bars_html(const QString& code) {
    // A code that yields no image drops only the bars; tag_body still prints the code as text.
    const QImage image = render_barcode(code);
    if (image.isNull()) {
        return {};
    }
    // The PNG is made in memory and embedded in the HTML, so the document needs no image file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // One image pixel counts as one module. An image 95 pixels wide gives 31.35 mm, which becomes
    // 118 layout pixels; one of 200 is capped at 46 mm, or 174 pixels. The height is 15 pixels in
    // both cases.
    const double width_mm = std::min(image.width() * kModuleMm, kMaxBarsWidthMm);
    return QStringLiteral(
               "<div class=\"bars\" align=\"center\"><img src=\"data:image/png;base64,%1\" "
               "width=\"%2\" height=\"%3\"></div>")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(qRound(width_mm * kPxPerMm))
        .arg(qRound(kBarsHeightMm * kPxPerMm));
}

// The blocks of one tag; `new_page` starts it on a page of its own.
QString tag_body(const PriceTagProduct& tag, const QString& store_name, bool new_page) {
    const QString shop = store_name.trimmed().isEmpty() ? QStringLiteral("Vendello") : store_name;
    const QString code =
        tag.barcode.trimmed().isEmpty() ? tag.sku.trimmed() : tag.barcode.trimmed();
    QString body =
        QStringLiteral("<div class=\"shop\" align=\"center\"%1>%2</div>")
            .arg(new_page ? QStringLiteral(" style=\"page-break-before:always;\"") : QString(),
                 html_text(shop));
    body += QStringLiteral("<div class=\"name\" align=\"center\">%1</div>")
                .arg(html_text(name_in_two_lines(tag.name)));
    body += QStringLiteral("<div class=\"price\" align=\"center\">%1</div>")
                .arg(print_money(tag.price));
    if (!code.isEmpty()) {
        body += bars_html(code);
        body +=
            QStringLiteral("<div class=\"code\" align=\"center\">%1</div>").arg(html_text(code));
    }
    return body;
}

QString tag_page(const QString& body) {
    return QStringLiteral("<html><head><meta charset=\"utf-8\">") +
           kTagStyle.arg(monospace_font_css()) + QStringLiteral("</head><body>") + body +
           QStringLiteral("</body></html>");
}

QString store_name() {
    return QString::fromStdString(settings_model().value("org_legal_name")).trimmed();
}

// Always returns false, so that the caller can show the warning and give up in one statement.
bool refuse_price(QWidget* parent) {
    AppMessageBox::warning(parent, QStringLiteral("Ценник"),
                           QStringLiteral("Укажите цену больше нуля."));
    return false;
}

// The tag size is passed with every job, which makes print_html_document use its custom page and
// narrow margins.
bool print_tags_html(const QString& html, QWidget* parent, bool force_dialog) {
    const std::optional<QString> printer =
        preferred_or_auto_printer(PrinterKind::label, load_equipment_settings().label_printer);
    return print_html_document({.html = html,
                                .title = QStringLiteral("Печать ценника"),
                                .preferred_printer = printer.value_or(QString()),
                                .parent = parent,
                                .force_dialog = force_dialog,
                                .page_width_mm = kPriceTagWidthMm,
                                .page_height_mm = kPriceTagHeightMm});
}

}  // namespace

// An absent barcode becomes an empty string, which makes tag_body fall back on the SKU.
PriceTagProduct price_tag_product(const backend::ProductOut& product) {
    return {QString::fromStdString(product.name), product.sale_price,
            QString::fromStdString(product.sku),
            QString::fromStdString(product.barcode.value_or(""))};
}

QString build_price_tag_html(const QString& name, double price, const QString& sku,
                             const QString& barcode, const QString& store_name) {
    return tag_page(tag_body({name, price, sku, barcode}, store_name, false));
}

bool print_price_tag(const PriceTagProduct& product, QWidget* parent, bool force_dialog,
                     std::optional<double> price) {
    PriceTagProduct tag = product;
    // The override changes only this copy. A given price of 0 also counts as an override and is
    // then refused, rather than replaced by the product's price.
    tag.price = price.value_or(product.price);
    return print_price_tags({{tag, 1}}, parent, force_dialog);
}

// A batch prints whole or not at all: printing starts after the loop, so one price of zero or less
// refuses all the tags. Copy counts of 2, 0 and 1 give three pages.
bool print_price_tags(const std::vector<PriceTagCopies>& tags, QWidget* parent, bool force_dialog) {
    // Read once for the whole batch, since each call loads the settings again.
    const QString shop = store_name();
    QString body;
    for (const PriceTagCopies& copies : tags) {
        // Comes before the price check, so an entry with no copies can't block the batch by its
        // price.
        if (copies.count <= 0) {
            continue;
        }
        if (copies.product.price <= 0) {
            return refuse_price(parent);
        }
        PriceTagProduct tag = copies.product;
        if (tag.name.trimmed().isEmpty()) {
            tag.name = QStringLiteral("Товар");
        }
        for (int i = 0; i < copies.count; ++i) {
            // The body is empty only for the very first tag, which therefore starts without a page
            // break; each later copy gets its own page.
            body += tag_body(tag, shop, !body.isEmpty());
        }
    }
    // An empty list, or one without any copies, ends here with false and no message.
    if (body.isEmpty()) {
        return false;
    }
    return print_tags_html(tag_page(body), parent, force_dialog);
}

// Prints a made-up product the way a real tag is printed, including the choice of the label
// printer, so it tries out the actual setup.
bool print_test_label(QWidget* parent) {
    return print_price_tag({QStringLiteral("Тестовый товар"), 199, QStringLiteral("TEST-001"),
                            QStringLiteral("4600000000001")},
                           parent);
}

}  // namespace vendello::app
