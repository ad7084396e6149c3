#pragma once

// The count's table: the lines a filter shows, one row each, with the fact column editable.
// The rows are indices into the count, so a count of any size is drawn a screenful at a time.
// An edit changes its own row only; which rows show is decided again at a redraw (a filter
// change, a scan, filling or zeroing), so a row does not vanish under the user's cursor.

#include <QAbstractTableModel>

#include <optional>
#include <vector>

#include "app/warehouse/inventory_count.h"

namespace vendello::app {

class InventoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        name_column,
        sku_column,
        book_column,
        fact_column,
        difference_column,
        unit_column,
        column_count
    };
    // On the fact cell: true when its field takes three decimals (step 0.1), false for whole
    // numbers (step 1). Settled at each redraw.
    static constexpr int kFractionalRole = Qt::UserRole + 1;

    explicit InventoryModel(QObject* parent = nullptr);

    const InventoryCount& count() const { return m_count; }
    InvFilter filter() const { return m_filter; }

    // A new count; an empty product list ends it.
    void start(const std::vector<Product>& products, InvStartMode mode);
    // Shows a count already started (off the UI thread, for a large catalogue).
    void start(InventoryCount count);
    void clear();
    void set_filter(InvFilter filter);
    // A scan of the line: one more counted, then a redraw.
    void add_one(std::size_t line);
    void fill_from_book();
    void zero_all();

    // The row that shows a line, if the filter shows it.
    std::optional<int> row_of(std::size_t line) const;
    std::size_t line_at(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The fact column takes a number: it becomes the line's counted value.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A counted value or a touched mark changed: the totals need drawing again.
    void counts_changed();

private:
    // Which lines show and how each fact field reads, from the current values.
    void redraw();

    InventoryCount m_count;
    InvFilter m_filter = InvFilter::all;
    // Line indices of the rows, ascending.
    std::vector<std::size_t> m_rows;
    // Per line: its fact field takes decimals.
    std::vector<char> m_fractional;
};

}  // namespace vendello::app
