#pragma once

// A combo-box-like category picker: a button with the chosen entry that opens a searchable,
// expandable category tree. Screens use it to choose a product's category or to filter by one.

#include <QSet>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/catalog/category_choice.h"

class QLabel;
class QPushButton;

namespace vendello::app {

class CategoryTreePopup;

class CategoryTreeCombo : public QWidget {
    Q_OBJECT
public:
    explicit CategoryTreeCombo(CategoryPickerOptions options = {}, QWidget* parent = nullptr);

    void set_categories(const std::vector<backend::CategoryOut>& categories);
    // The chosen category; none for "no category" and for "all".
    std::optional<std::int64_t> category_id() const { return m_choice.category_id(); }
    std::optional<std::int64_t> currentData() const { return category_id(); }
    QString currentText() const { return m_choice.label(); }
    void set_category_id(std::optional<std::int64_t> id);
    void set_all();
    bool is_all() const { return m_choice.is_all(); }
    // See CategoryChoice::match_names.
    std::optional<QSet<QString>> match_names() const { return m_choice.match_names(); }
    int count() const { return m_choice.count(); }

    const CategoryChoice& choice() const { return m_choice; }
    QPushButton* trigger() const { return m_trigger; }
    // Built on the first opening.
    CategoryTreePopup* popup() const { return m_popup; }
    void show_popup();

signals:
    // The user picked an entry.
    void categoryChanged();

private:
    void update_trigger();
    void apply_theme();

    CategoryChoice m_choice;
    QPushButton* m_trigger;
    QLabel* m_chevron;
    CategoryTreePopup* m_popup = nullptr;
};

}  // namespace vendello::app
