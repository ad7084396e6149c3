/*
 * Feeds a stock count to a table view: each visible row stands for a line index held in m_rows,
 * and cell values are read from the count on demand. Changes to the whole count or the filter go
 * through redraw(), which rebuilds m_rows and m_fractional inside a model reset. A typed value
 * goes through setData() instead, which updates one line and leaves both vectors as they were.
 * Either path ends with counts_changed, so the totals follow.
 */
#include "app/warehouse/inventory_model.h"

#include <QColor>

#include <algorithm>

#include "app/devices/print_format.h"

namespace vendello::app {

namespace {

const QColor kSurplus(QStringLiteral("#22A06B"));
const QColor kShortage(QStringLiteral("#E15252"));
// A difference an edit has brought back to nothing.
const QColor kSettled(QStringLiteral("#6B7280"));

}  // namespace

InventoryModel::InventoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void InventoryModel::start(const std::vector<Product>& products, InvStartMode mode) {
    m_count.start(products, mode);
    m_filter = InvFilter::all;
    redraw();
}

// The count is taken by value and moved in, so a caller that passes a temporary hands over its
// lines without copying them.
void InventoryModel::start(InventoryCount count) {
    m_count = std::move(count);
    m_filter = InvFilter::all;
    redraw();
}

void InventoryModel::clear() {
    m_count.clear();
    redraw();
}

void InventoryModel::set_filter(InvFilter filter) {
    m_filter = filter;
    redraw();
}

void InventoryModel::add_one(std::size_t line) {
    // The argument is an index into the count, not a row. The redraw can shift rows, so a row
    // number obtained earlier must be looked up again with row_of().
    m_count.add_one(line);
    redraw();
}

void InventoryModel::fill_from_book() {
    m_count.fill_from_book();
    redraw();
}

void InventoryModel::zero_all() {
    m_count.zero_all();
    redraw();
}

void InventoryModel::redraw() {
    beginResetModel();
    const std::vector<InvLine>& lines = m_count.lines();
    m_rows.clear();
    // Sized by all lines, not by shown rows, because it is read by line index. A line with book 3
    // and counted 2.5 gets 1, one with 3 and 3 gets 0.
    m_fractional.assign(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        m_fractional[i] = line_whole(lines[i]) ? 0 : 1;
        if (line_shown(lines[i], m_filter)) {
            m_rows.push_back(i);
        }
    }
    endResetModel();
    emit counts_changed();
}

std::optional<int> InventoryModel::row_of(std::size_t line) const {
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), line);
    if (it == m_rows.end() || *it != line) {
        return std::nullopt;
    }
    return static_cast<int>(it - m_rows.begin());
}

int InventoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int InventoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant InventoryModel::data(const QModelIndex& index, int role) const {
    // A stale index past the last row returns an empty value here, before line_at() would throw on
    // it.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::size_t at = line_at(index.row());
    const InvLine& line = m_count.lines()[at];
    const double difference = line.counted - line.book;
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        switch (column) {
            case name_column:
                return line.name;
            case sku_column:
                return line.sku.isEmpty() ? QStringLiteral("—") : line.sku;
            case book_column:
                return print_qty(line.book);
            case fact_column:
                // The format comes from the last redraw, so a whole line just edited to 2.5
                // switches to three decimals only at the next one.
                return m_fractional[at] ? QString::number(line.counted, 'f', 3)
                                        : print_qty(line.counted);
            case difference_column:
                return difference_text(difference);
            case unit_column:
                return line.unit;
            default:
                return {};
        }
    }
    if (role == Qt::EditRole && column == fact_column) {
        return line.counted;
    }
    if (role == kFractionalRole && column == fact_column) {
        return m_fractional[at] != 0;
    }
    if (role == Qt::TextAlignmentRole) {
        if (column == fact_column) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (column == difference_column) {
            return QVariant::fromValue(Qt::AlignCenter);
        }
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::ForegroundRole && column == difference_column) {
        // The difference is tested first, so grey is left for touched lines that match the books
        // again. Untouched matching lines get no colour and keep the view's own.
        if (line_differs(line)) {
            return difference > 0 ? kSurplus : kShortage;
        }
        if (line.touched) {
            return kSettled;
        }
    }
    return {};
}

QVariant InventoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case name_column:
            return QStringLiteral("ТОВАР");
        case sku_column:
            return QStringLiteral("АРТИКУЛ");
        case book_column:
            return QStringLiteral("УЧЁТ");
        case fact_column:
            return QStringLiteral("ФАКТ");
        case difference_column:
            return QStringLiteral("РАЗНИЦА");
        case unit_column:
            return QStringLiteral("ЕД.");
        default:
            return {};
    }
}

Qt::ItemFlags InventoryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags out = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == fact_column) {
        out |= Qt::ItemIsEditable;
    }
    return out;
}

bool InventoryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != fact_column ||
        index.row() >= rowCount()) {
        return false;
    }
    bool ok = false;
    const double counted = value.toDouble(&ok);
    // Text that is not a number and negative values are refused and leave the line as it was; zero
    // is a valid count.
    if (!ok || counted < 0) {
        return false;
    }
    m_count.set_counted(line_at(index.row()), counted);
    // The range covers the fact and difference cells, which must stay adjacent in Column for this
    // to hold. A redraw here would reset the view and close the field still being typed in.
    emit dataChanged(index, this->index(index.row(), difference_column));
    emit counts_changed();
    return true;
}

}  // namespace vendello::app
