#pragma once

// The five small buttons on every category of the category editor. They only report which
// action was asked for; the editor carries it out. Where the row is too narrow for all five
// (a deep subcategory), they go on as many rows as it takes, aligned right.

#include <QWidget>

#include <vector>

#include <cstdint>

namespace vendello::app {

class WhCategoryActions : public QWidget {
    Q_OBJECT
public:
    WhCategoryActions(std::int64_t category_id, const QString& category_name,
                      QWidget* parent = nullptr);

    std::int64_t category_id() const { return m_id; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void move_products_clicked(std::int64_t id);
    void move_up_clicked(std::int64_t id);
    void add_subcategory_clicked(std::int64_t id);
    void rename_clicked(std::int64_t id);
    void delete_clicked(std::int64_t id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kButton = 26;
    static constexpr int kGap = 3;
    int per_row(int width) const;

    std::int64_t m_id;
    std::vector<QWidget*> m_buttons;
};

}  // namespace vendello::app
