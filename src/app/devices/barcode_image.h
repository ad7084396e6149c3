#pragma once

// Scannable barcodes for printed tags: EAN-13 or EAN-8 when the code is a valid one of those
// (check digit included), Code 128 for anything else; QR codes for addresses shown on screen.

#include <QImage>
#include <QString>

namespace vendello::app {

enum class BarcodeSymbology { ean13, ean8, code128 };

// True for 8 or 13 digits whose last digit is the EAN check digit of the others.
bool is_valid_ean(const QString& code);
BarcodeSymbology barcode_symbology(const QString& code);
// Black bars on white with quiet zones, one pixel per module; `bar_height` in modules. A null
// image when the code cannot be encoded (Code 128 carries Latin-1 only).
QImage render_barcode(const QString& code, int bar_height = 40);
// A QR code of `text`, one pixel per module with its quiet zone; a null image on failure.
QImage render_qr_code(const QString& text);

}  // namespace vendello::app
