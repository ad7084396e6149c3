#pragma once

// Asks where products go: a category, or none ("Без категории").

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/wire/catalog_records.h"

namespace vendello::app {

class CategoryTreeCombo;

class MoveCategoryDialog : public QDialog {
    Q_OBJECT
public:
    // `exclude_category_id` is left out of the targets; its subcategories then show as
    // top-level entries.
    MoveCategoryDialog(int count, const std::vector<backend::CategoryOut>& categories,
                       const QString& title = QStringLiteral("Перенести товары"),
                       std::optional<std::int64_t> exclude_category_id = std::nullopt,
                       QWidget* parent = nullptr);

    // None for "Без категории".
    std::optional<std::int64_t> category_id() const;
    CategoryTreeCombo* picker() const { return m_picker; }

private:
    CategoryTreeCombo* m_picker;
};

}  // namespace vendello::app
