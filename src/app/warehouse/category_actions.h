#pragma once

// The five small buttons on every category of the category editor. They only report which
// action was asked for; the editor carries it out.

#include <QWidget>

#include <cstdint>

namespace vendello::app {

class WhCategoryActions : public QWidget {
    Q_OBJECT
public:
    WhCategoryActions(std::int64_t category_id, const QString& category_name,
                      QWidget* parent = nullptr);

    std::int64_t category_id() const { return m_id; }

signals:
    void move_products_clicked(std::int64_t id);
    void move_up_clicked(std::int64_t id);
    void add_subcategory_clicked(std::int64_t id);
    void rename_clicked(std::int64_t id);
    void delete_clicked(std::int64_t id);

private:
    std::int64_t m_id;
};

}  // namespace vendello::app
