#pragma once

// The kit editor: assembles a new kit from warehouse goods or changes the composition of one,
// the server moving the components' stock as it does.

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/warehouse/kit_rules.h"
#include "backend/wire/catalog_records.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace vendello::app {

class CategoryTreeCombo;

class KitDialog : public QDialog {
    Q_OBJECT
public:
    // Create mode without `kit_id`, edit mode with it. Categories and goods come from the
    // product cache; an edited kit is read from the server.
    explicit KitDialog(QWidget* parent = nullptr,
                       std::optional<std::int64_t> kit_id = std::nullopt);

    // The kit as the server saved it; none before a successful save.
    const std::optional<backend::KitOut>& created_kit() const { return m_saved; }
    // The edited kit could not be read; the dialog is not to be shown.
    bool load_failed() const { return m_load_failed; }

    // Opens the product picker and adds what is picked.
    void add_component();
    // As the picker would: adds `quantity` of a catalogue product.
    void add_product(std::int64_t product_id, int quantity);
    void set_line_quantity(std::size_t line, int quantity);
    void remove_line(std::size_t line);
    void save();

    const std::vector<KitLine>& lines() const { return m_lines; }
    QLineEdit* name_field() const { return m_name; }
    QLineEdit* sku_field() const { return m_sku; }
    QDoubleSpinBox* sale_field() const { return m_sale; }
    QSpinBox* count_field() const { return m_count; }
    CategoryTreeCombo* category_picker() const { return m_category; }
    QLabel* cost_label() const { return m_cost; }
    QPushButton* save_button() const { return m_save; }

private:
    void load_kit();
    void rebuild_rows();
    // After the lines or a line quantity change, the price follows the components.
    void lines_changed();
    void refresh_cost();
    bool create_mode() const { return !m_kit_id.has_value(); }

    std::optional<std::int64_t> m_kit_id;
    std::vector<Product> m_catalogue;
    std::vector<backend::CategoryOut> m_categories;
    std::vector<KitLine> m_lines;
    std::optional<backend::KitOut> m_saved;
    bool m_load_failed = false;

    QLineEdit* m_name;
    QLineEdit* m_sku;
    CategoryTreeCombo* m_category;
    QDoubleSpinBox* m_sale;
    QSpinBox* m_count = nullptr;
    QLineEdit* m_barcode;
    QWidget* m_rows_host;
    QVBoxLayout* m_rows;
    QLabel* m_empty;
    QLabel* m_cost;
    QPushButton* m_save;
};

}  // namespace vendello::app
