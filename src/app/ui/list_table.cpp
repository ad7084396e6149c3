/*
 * Sets up a table view for display only, changing the view and its vertical header but not its
 * model.
 */
#include "app/ui/list_table.h"

#include <QHeaderView>
#include <QTableView>

namespace vendello::app {

void make_list_table(QTableView* table, int row_height) {
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setAlternatingRowColors(true);
    table->setMouseTracking(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Fixed mode keeps rows at row_height: neither dragging nor the contents can resize them.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(row_height);
}

}  // namespace vendello::app
