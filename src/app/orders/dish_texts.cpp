#include "app/orders/dish_texts.h"

#include <QStringList>

#include <cmath>

namespace vendello::app {

double dish_ingredient_cost(double purchase_price, const QString& unit, double grams) {
    static const QStringList kGramUnits = {QStringLiteral("гр"), QStringLiteral("грамм"),
                                           QStringLiteral("г"), QStringLiteral("граммов"),
                                           QStringLiteral("g")};
    const bool per_gram = kGramUnits.contains(unit.trimmed().toLower());
    return purchase_price * (per_gram ? grams : grams / 1000.0);
}

QString weight_text(double grams) {
    const double tenths = std::round(grams * 10);
    if (std::fmod(tenths, 10) == 0) {
        return QStringLiteral("%1 г").arg(static_cast<long long>(tenths / 10));
    }
    return QString::number(tenths / 10, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral(" г");
}

QString ingredient_preview(const std::vector<backend::MenuIngredientOut>& ingredients) {
    if (ingredients.empty()) {
        return QStringLiteral("—");
    }
    QStringList names;
    for (std::size_t i = 0; i < ingredients.size() && i < 3; ++i) {
        names << QString::fromStdString(ingredients[i].product_name);
    }
    return names.join(QStringLiteral(", ")) + (ingredients.size() > 3 ? QStringLiteral("…") : "");
}

QString ingredient_choice_text(const QString& name, const QString& sku) {
    QString text = QStringLiteral("%1 · %2").arg(name, sku);
    const auto trimmed = [](QChar c) { return c.isSpace() || c == QChar(0x00B7); };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && trimmed(text[from])) {
        ++from;
    }
    while (to > from && trimmed(text[to - 1])) {
        --to;
    }
    return text.mid(from, to - from);
}

}  // namespace vendello::app
