#pragma once

// The picker's list: the rows of CategoryChoice in a model, painted by a delegate (indent, an
// expand chevron, the name), so a tree of hundreds of categories is a single view, never a
// widget per row.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <vector>

#include "app/catalog/category_choice.h"

namespace vendello::app {

// Row geometry: 8 px + 14 px per depth on the left, 4/10/4 on the other sides, at least 34 px
// high; the expand button is 20 × 20 px at the row's left.
inline constexpr int kCategoryRowHeight = 34;
QRect category_expand_rect(const QRect& row_rect, int depth);

class CategoryTreeModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void set_rows(std::vector<CategoryTreeRow> rows);
    const std::vector<CategoryTreeRow>& rows() const { return m_rows; }
    const CategoryTreeRow* row_at(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<CategoryTreeRow> m_rows;
};

class CategoryTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A press on a row's expand button toggles it, a press anywhere else picks the row; Return
// picks the current row, Right and Left open and close it.
class CategoryTreeList : public QListView {
    Q_OBJECT
public:
    explicit CategoryTreeList(QWidget* parent = nullptr);

    CategoryTreeModel* tree_model() const { return m_model; }

signals:
    void row_picked(const CategoryTreeRow& row);
    void expand_toggled(std::int64_t id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CategoryTreeModel* m_model;
};

}  // namespace vendello::app
