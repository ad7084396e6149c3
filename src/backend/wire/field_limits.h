#pragma once

// The longest texts and the largest figures a request may carry. The server refuses what is
// past them before anything is written, and the window's fields stop typing at the same marks.

namespace vendello::backend {

// A name: of a product, category, client, supplier, account, employee, dish, task and the like.
inline constexpr int kNameMaxChars = 200;
// A short code: an SKU, a barcode, a phone, an INN, a unit.
inline constexpr int kCodeMaxChars = 64;
// A free text: a note, a description, a comment, an address.
inline constexpr int kTextMaxChars = 2000;

// Any sum of money, a price, a line, a total, a balance or a stock value, in roubles.
inline constexpr double kMoneyMax = 1e12;
// Any quantity, of a line, a stock or a count, in units.
inline constexpr double kQuantityMax = 1e9;

}  // namespace vendello::backend
