#pragma once

// The look every read-only list table of the back office shares: no selection, no editing, no
// grid, alternating rows of a fixed height, texts on one line, hover followed for painted
// buttons.

class QTableView;

namespace vendello::app {

void make_list_table(QTableView* table, int row_height);

}  // namespace vendello::app
