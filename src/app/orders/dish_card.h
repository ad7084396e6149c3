#pragma once

// A menu dish as a 240 × 330 card: its name, sale price, ingredient count and weight, cost and
// margin, the first ingredients, and "✎" and "×".

#include <QFrame>

#include "backend/wire/menu_records.h"

class QPushButton;

namespace vendello::app {

class DishCard : public QFrame {
    Q_OBJECT
public:
    explicit DishCard(const backend::MenuDishOut& dish, QWidget* parent = nullptr);

    std::int64_t dish_id() const { return m_id; }
    QPushButton* edit_button() const { return m_edit; }
    QPushButton* delete_button() const { return m_delete; }

signals:
    void edit_requested(std::int64_t dish_id);
    void delete_requested(std::int64_t dish_id);
    void details_requested(std::int64_t dish_id);

private:
    std::int64_t m_id;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

}  // namespace vendello::app
