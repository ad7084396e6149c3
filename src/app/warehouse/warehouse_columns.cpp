#include "app/warehouse/warehouse_columns.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

#include "app/warehouse/warehouse_table_model.h"

namespace vendello::app {

namespace {

constexpr int kCheckWidth = 48;
// The style's text margins in a cell and a little air.
constexpr int kCellPadding = 18;
constexpr int kNarrowest = 64;
constexpr int kSkuCap = 120;
constexpr int kFigureCap = 100;
// Rows measured for the widest text.
constexpr int kSampleRows = 500;

int widest_text(const QTableView& table, int column) {
    const QFontMetrics metrics(table.font());
    const QAbstractItemModel& model = *table.model();
    int widest = 0;
    const int count = std::min(model.rowCount(), kSampleRows);
    for (int row = 0; row < count; ++row) {
        widest =
            std::max(widest, metrics.horizontalAdvance(model.index(row, column).data().toString()));
    }
    return widest + kCellPadding;
}

// A heading as the stylesheet draws it (11 px, bold, spaced 0.5 px, 6 px each side), so that
// a column never narrower than its heading shows it whole.
int heading_width(const QTableView& table, int column) {
    QFont font = table.horizontalHeader()->font();
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    const QString text = table.model()->headerData(column, Qt::Horizontal).toString();
    return QFontMetrics(font).horizontalAdvance(text) + 2 * 6 + 2;
}

int fitted_width(const QTableView& table, int column, int cap) {
    const int widest = std::max(widest_text(table, column), heading_width(table, column));
    return std::clamp(widest, kNarrowest, cap);
}

}  // namespace

WarehouseColumnFitter::WarehouseColumnFitter(QTableView* table) : QObject(table), m_table(table) {
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(WarehouseTableModel::name, QHeaderView::Stretch);
    // Left, over the cells' own texts.
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(kNarrowest / 2);
    header->resizeSection(WarehouseTableModel::check, kCheckWidth);
    table->viewport()->installEventFilter(this);
}

void WarehouseColumnFitter::fit() {
    QHeaderView* header = m_table->horizontalHeader();
    header->resizeSection(WarehouseTableModel::sku,
                          fitted_width(*m_table, WarehouseTableModel::sku, kSkuCap));
    for (const int column :
         {WarehouseTableModel::stock, WarehouseTableModel::purchase, WarehouseTableModel::sale}) {
        header->resizeSection(column, fitted_width(*m_table, column, kFigureCap));
    }
    header->resizeSection(WarehouseTableModel::actions,
                          fitted_width(*m_table, WarehouseTableModel::actions, kFigureCap));
    m_category_text = widest_text(*m_table, WarehouseTableModel::category);
    share_spare();
}

bool WarehouseColumnFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        share_spare();
    }
    return QObject::eventFilter(watched, event);
}

void WarehouseColumnFitter::share_spare() {
    QHeaderView* header = m_table->horizontalHeader();
    const int width = m_table->viewport()->width();
    int spare = width;
    for (int column = 0; column < WarehouseTableModel::column_count; ++column) {
        if (column != WarehouseTableModel::name && column != WarehouseTableModel::category) {
            spare -= header->sectionSize(column);
        }
    }
    // The names keep two thirds of the spare width, and never less than 30 % of the table.
    const int names = std::max(spare * 2 / 3, width * 3 / 10 + 1);
    const int category = std::min(m_category_text, spare - names);
    header->resizeSection(
        WarehouseTableModel::category,
        std::max(category, heading_width(*m_table, WarehouseTableModel::category)));
}

}  // namespace vendello::app
