#pragma once

// How the menu screens work out and show a dish: an ingredient's cost by its product's unit,
// weights in grams, the short list of a dish's ingredients.

#include <QString>

#include <vector>

#include "backend/wire/menu_records.h"

namespace vendello::app {

// What a recipe amount costs at the product's purchase price: a product kept in grams ("г",
// "гр", "грамм", "граммов", "g"; case and blanks ignored) is priced per gram, any other unit is
// taken as 1000 grams. The server's rule, so the editor's figures are the ones it stores.
double dish_ingredient_cost(double purchase_price, const QString& unit, double grams);

// "250 г" for whole grams, else one decimal after a comma: "12,5 г".
QString weight_text(double grams);

// The first three ingredient names joined by ", ", with "…" when there are more; "—" for none.
QString ingredient_preview(const std::vector<backend::MenuIngredientOut>& ingredients);

// "{name} · {sku}" with blanks and middle dots trimmed from both ends, as a product is offered
// for an ingredient.
QString ingredient_choice_text(const QString& name, const QString& sku);

// The mark of an ingredient whose product the catalogue has retired.
inline const QString kRetiredIngredientMark = QStringLiteral("снят с продажи");

}  // namespace vendello::app
