#pragma once

// The cash desk's journal of shifts: the shifts at the left, newest first and filtered by open
// or closed, and the chosen shift's figures with its sales at the right. It only reads.

#include <QDialog>
#include <QHash>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/wire/shift_records.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vendello::app {

class ShiftJournalDialog : public QDialog {
    Q_OBJECT
public:
    // Shifts asked for at a time; "Показать ещё" asks for the next older ones. Each shift's
    // figures are summed over its sales, so a small page keeps the journal quick to open on a
    // busy shop.
    static constexpr int kShiftsPerPage = 50;
    // Sale rows of a shift's details made at a time.
    static constexpr int kSalesPerPage = 50;

    explicit ShiftJournalDialog(QWidget* parent = nullptr);

    // Reloads the list and, while it is still listed, the chosen shift.
    void refresh();
    // "all", "open" or "closed".
    void set_filter(const QString& filter);
    void select_shift(std::int64_t shift_id);
    void load_more_shifts();
    void show_more_sales();

    const QString& filter() const { return m_filter; }
    std::optional<std::int64_t> selected_id() const { return m_selected; }
    const std::vector<backend::ShiftOut>& shifts() const { return m_shifts; }
    // The list rows in order, and the sale rows of the details now on screen.
    std::vector<QFrame*> shift_rows() const;
    std::vector<QFrame*> sale_rows() const { return m_sale_rows; }
    QWidget* details_host() const { return m_details_host; }
    QPushButton* more_shifts_button() const { return m_more_shifts; }
    QPushButton* more_sales_button() const { return m_more_sales; }

private:
    void build();
    void add_filter_button(QHBoxLayout* row, const QString& text, const QString& filter);
    // The status asked for: none for "all".
    std::optional<std::string> status_filter() const;
    void show_shifts(std::vector<backend::ShiftOut> shifts, bool append);
    // Draws the next step of the loaded shifts not drawn yet.
    void add_shift_rows();
    void update_more_shifts();
    QFrame* make_shift_row(const backend::ShiftOut& shift);
    void mark_selected();
    void follow_selection();
    void load_details();
    void show_placeholder();
    void show_details(backend::ShiftDetailOut detail);
    void add_sale_rows();

    QHash<QString, QPushButton*> m_filter_buttons;
    QPushButton* m_refresh = nullptr;
    QVBoxLayout* m_list_layout = nullptr;
    QLabel* m_empty_list = nullptr;
    QPushButton* m_more_shifts = nullptr;
    QWidget* m_details_host = nullptr;
    QVBoxLayout* m_details_layout = nullptr;
    QVBoxLayout* m_sales_layout = nullptr;
    QPushButton* m_more_sales = nullptr;

    QString m_filter = QStringLiteral("all");
    std::vector<backend::ShiftOut> m_shifts;
    // The last page answered was full: older shifts may follow.
    bool m_older_may_follow = false;
    std::vector<std::pair<std::int64_t, QFrame*>> m_shift_rows;
    std::optional<std::int64_t> m_selected;
    std::optional<backend::ShiftDetailOut> m_detail;
    std::vector<QFrame*> m_sale_rows;
};

}  // namespace vendello::app
