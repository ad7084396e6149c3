#pragma once

// The category picker's drop-down: a search field over the category list, or "Ничего не
// найдено" when no row matches. It shows and changes the CategoryChoice its picker owns, so the
// expanded categories survive closing and reopening.

#include <QFrame>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

namespace vendello::app {

class CategoryChoice;
class CategoryTreeList;

class CategoryTreePopup : public QFrame {
    Q_OBJECT
public:
    CategoryTreePopup(CategoryChoice& choice, QWidget* parent);

    // Empties the search, shows the popup at `geometry` (global) and focuses the search.
    void open_at(const QRect& geometry);
    // Rebuilds the rows for the current search text; `current` keeps the keyboard row on that
    // category.
    void refresh_rows(std::optional<std::int64_t> current = std::nullopt);

    QLineEdit* search() const { return m_search; }
    CategoryTreeList* list() const { return m_list; }

signals:
    // The user picked a row; the choice has already changed and the popup is hidden.
    void picked();

private:
    void apply_theme();

    CategoryChoice& m_choice;
    QLineEdit* m_search;
    CategoryTreeList* m_list;
    QLabel* m_empty;
};

}  // namespace vendello::app
