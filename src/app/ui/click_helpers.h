#pragma once

// Cards and table rows that open details when pressed, while the buttons on them keep doing
// their own jobs, and list rows that are chosen by the mouse or the keyboard.

#include <QEvent>

#include <functional>
#include <set>

class QAbstractItemView;
class QFrame;
class QWidget;

namespace vendello::app {

// A left press on the card calls `callback` and is consumed, unless it lands on a button of the
// card (or on anything inside one). The card shows a pointing hand.
void enable_card_click(QWidget* card, std::function<void()> callback);

// A left press on a cell whose column is not in `skip_columns` calls `callback` with the row;
// presses on buttons in cells are left alone. The press still reaches the table, so selection
// works as usual. The table shows a pointing hand.
void enable_table_row_click(QAbstractItemView* table, std::function<void(int row)> callback,
                            std::set<int> skip_columns = {});

// A row of a dialog's list that the user chooses one of: a pointing hand, reached by Tab, and
// outlined while its "selected" property is true. The left button's `mouse` event (a press or
// a release, as the screen asks), or Space or Return while the row has the focus, calls
// `callback` and is consumed.
void make_selectable_row(QFrame* row, QEvent::Type mouse, std::function<void()> callback);

}  // namespace vendello::app
