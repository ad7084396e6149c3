#pragma once

// The dish editor: name, sale price, note and the ingredients by weight, with the dish's weight,
// cost and margin worked out live from the ingredients' purchase prices. Ingredients are chosen
// in the product picker over the cached catalogue, which is read only when a pick is asked for,
// so the editor opens at once however large the catalogue. Saving creates or changes the dish
// on the server; a refused save keeps the dialog open with everything typed.

#include <QDialog>
#include <QList>

#include <optional>
#include <vector>

#include "app/api/api_client.h"
#include "app/orders/dish_ingredient_row.h"
#include "backend/wire/menu_records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vendello::app {

class NumberField;

class DishEditorDialog : public QDialog {
    Q_OBJECT
public:
    // With a dish to change it, without one for a new dish.
    explicit DishEditorDialog(const std::optional<backend::MenuDishOut>& dish,
                              QWidget* parent = nullptr);

    // What "Сохранить" sends: the rows with a product, in order.
    Json payload() const;
    // The dish as the server answered after a save.
    const std::optional<backend::MenuDishOut>& saved() const { return m_saved; }

    void add_row();
    // Opens the product picker for the row and puts the picked product on it.
    void pick_product(DishIngredientRow* row);
    void remove_row(DishIngredientRow* row);
    // Checks the inputs, then creates or changes the dish; accepted once the server has it.
    void save();

    QLineEdit* name_field() const { return m_name; }
    NumberField* price_field() const { return m_price; }
    QLineEdit* note_field() const { return m_note; }
    QPushButton* save_button() const { return m_save; }
    const QList<DishIngredientRow*>& rows() const { return m_rows; }
    double total_grams() const;
    double total_cost() const;
    QString weight_text() const;
    QString cost_text() const;
    QString margin_text() const;

private:
    void append_row(const IngredientDraft& draft);
    void refresh_totals();
    std::optional<QString> refusal() const;

    std::optional<std::int64_t> m_dish_id;
    std::optional<backend::MenuDishOut> m_saved;
    QLineEdit* m_name;
    NumberField* m_price;
    QLineEdit* m_note;
    QVBoxLayout* m_rows_layout;
    QList<DishIngredientRow*> m_rows;
    QLabel* m_weight;
    QLabel* m_cost;
    QLabel* m_margin;
    QPushButton* m_save;
};

}  // namespace vendello::app
