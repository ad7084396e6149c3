#pragma once

// One ingredient of the dish editor: the product (chosen through the product picker), its grams
// and what they cost at the product's purchase price, and a remove button. A product that the
// catalogue has retired stays on its row, marked, with its weight and cost.

#include <QFrame>
#include <QPushButton>

#include <cstdint>
#include <optional>

class QLabel;

namespace vendello::app {

class NumberField;

// One editor row: no product while none is chosen.
struct IngredientDraft {
    std::optional<std::int64_t> product_id;
    QString name;
    QString sku;
    QString unit = QStringLiteral("шт");
    double purchase_price = 0;
    bool retired = false;
    double grams = 50;
};

// A push button showing as much of its text as fits, ending in "…", the whole text as tooltip.
class ElidedButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElidedButton(QWidget* parent = nullptr);
    void set_full_text(const QString& text);
    QString full_text() const { return m_full; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QString m_full;
};

class DishIngredientRow : public QFrame {
    Q_OBJECT
public:
    explicit DishIngredientRow(const IngredientDraft& draft, QWidget* parent = nullptr);

    // The product and grams as now shown.
    IngredientDraft draft() const;
    void set_product(const IngredientDraft& product);
    // Nothing without a product.
    std::optional<double> cost() const;

    QPushButton* product_button() const { return m_product; }
    NumberField* grams_field() const { return m_grams; }
    QLabel* cost_label() const { return m_cost; }
    QLabel* retired_label() const { return m_retired; }
    QPushButton* remove_button() const { return m_remove; }

signals:
    void pick_requested();
    void remove_requested();
    void changed();

private:
    void show_product();
    void show_cost();

    IngredientDraft m_draft;
    ElidedButton* m_product;
    QLabel* m_retired;
    NumberField* m_grams;
    QLabel* m_cost;
    QPushButton* m_remove;
};

}  // namespace vendello::app
