#pragma once

// A product's sale price: change it, print a price tag with it, or both.

#include <QDialog>
#include <QString>

#include <optional>

#include "backend/wire/catalog_records.h"

class QDoubleSpinBox;
class QPushButton;

namespace vendello::app {

// The warning that refuses saving `price`, or none; a service may be free.
std::optional<QString> sale_price_problem(double price, bool is_service);

class PriceTagDialog : public QDialog {
    Q_OBJECT
public:
    explicit PriceTagDialog(const backend::ProductOut& product, QWidget* parent = nullptr);

    // The product as the server answered the save; set when the dialog was accepted.
    const std::optional<backend::ProductOut>& saved() const { return m_saved; }

    QDoubleSpinBox* price_field() const { return m_price; }
    QPushButton* print_button() const { return m_print; }
    QPushButton* save_button() const { return m_save; }
    QPushButton* save_print_button() const { return m_save_print; }

    // "Печать": a tag with the price typed, which is not saved.
    void print_typed();
    // "Сохранить" and "Сохранить и печать": saves the price and closes accepted, printing a tag
    // of the saved product first when asked to.
    void save(bool then_print);

private:
    backend::ProductOut m_product;
    std::optional<backend::ProductOut> m_saved;
    QDoubleSpinBox* m_price;
    QPushButton* m_print;
    QPushButton* m_save;
    QPushButton* m_save_print;
};

}  // namespace vendello::app
