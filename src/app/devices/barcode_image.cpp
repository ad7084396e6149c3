#include "app/devices/barcode_image.h"

#include <zint.h>

#include <memory>

namespace vendello::app {

namespace {

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// Encodes `data` into the symbol's raster; a null image when it cannot be encoded.
QImage encoded_image(zint_symbol* symbol, const QByteArray& data) {
    const int error =
        ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()), 0);
    if (error >= ZINT_ERROR || !symbol->bitmap) {
        return {};
    }
    const int width = symbol->bitmap_width;
    const int height = symbol->bitmap_height;
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        memcpy(image.scanLine(y), symbol->bitmap + static_cast<std::ptrdiff_t>(y) * width * 3,
               static_cast<std::size_t>(width) * 3);
    }
    return image;
}

}  // namespace

bool is_valid_ean(const QString& code) {
    if (code.size() != 8 && code.size() != 13) {
        return false;
    }
    int sum = 0;
    const qsizetype body = code.size() - 1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // isDigit also accepts digits of other scripts, so the upper bound keeps ASCII only. This
        // loop must finish before the sum, since digitValue gives -1 for a non-digit.
        if (!code[i].isDigit() || code[i].unicode() > '9') {
            return false;
        }
    }
    // Weights 3 and 1 alternate from the digit next to the check digit.
    for (qsizetype i = 0; i < body; ++i) {
        const int digit = code[body - 1 - i].digitValue();
        sum += i % 2 == 0 ? 3 * digit : digit;
    }
    // For 96385074 the weighted sum is 86, so the check digit is 10 - 6 = 4. The outer % 10 turns
    // 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10 == code[body].digitValue();
}

BarcodeSymbology barcode_symbology(const QString& code) {
    if (is_valid_ean(code)) {
        return code.size() == 13 ? BarcodeSymbology::ean13 : BarcodeSymbology::ean8;
    }
    // Thirteen digits with a wrong check digit also end here, so the code is drawn as given and
    // not rejected.
    return BarcodeSymbology::code128;
}

QImage render_barcode(const QString& code, int bar_height) {
    const Symbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol || code.isEmpty()) {
        return {};
    }
    const bool ean = barcode_symbology(code) != BarcodeSymbology::code128;
    symbol->symbology = ean ? BARCODE_EANX_CHK : BARCODE_CODE128;
    symbol->input_mode = ean ? DATA_MODE : UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->height = static_cast<float>(bar_height);
    // Scale 0.5 is one pixel per module in zint's raster output.
    symbol->scale = 0.5F;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    return encoded_image(symbol.get(), code.toUtf8());
}

QImage render_qr_code(const QString& text) {
    const Symbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol || text.isEmpty()) {
        return {};
    }
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = DATA_MODE;
    symbol->scale = 0.5F;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    return encoded_image(symbol.get(), text.toUtf8());
}

}  // namespace vendello::app
