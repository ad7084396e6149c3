#pragma once

// The "Продажи" page: the period's figures in four cards (counted by the server over the whole
// period) and its sales grouped by day, 250 at a time with "Показать ещё" for the next ones,
// a search over the loaded sales and a delete button on each.

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "app/api/sales_api.h"
#include "app/pages/page.h"
#include "app/terminal/sales_history_text.h"
#include "backend/wire/sales_records.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vendello::app {

class IntervalDateEdit;

class SalesHistoryPanel : public Page {
    Q_OBJECT
public:
    // Sales asked for at once and added by each "Показать ещё".
    static constexpr int kPageSize = 250;
    // Rows made in one turn of the event loop; the rest follow in the next turns, so a page of
    // 250 never holds the window while it is drawn.
    static constexpr int kRowsPerStep = 25;

    SalesHistoryPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;
    void on_shown() override;

    SalesPeriod period() const { return m_period; }
    void choose_period(SalesPeriod period);
    // Takes the interval fields' dates (swapped into order when reversed) and reloads.
    void apply_interval();
    void show_more();
    // The search as the field's timer runs it.
    void apply_search();
    void delete_sale(std::int64_t sale_id);

    const std::vector<backend::SaleOut>& loaded_sales() const { return m_sales; }
    // True while rows wait for their turn to be drawn.
    bool drawing() const { return !m_waiting_rows.empty(); }

private:
    struct Loaded {
        backend::SaleSummaryOut summary;
        std::vector<backend::SaleOut> sales;
    };
    // One date of the list: its card, count badge and rows.
    struct DayGroup {
        QDate day;
        QFrame* card = nullptr;
        QLabel* count = nullptr;
        QVBoxLayout* rows = nullptr;
        int shown = 0;
    };

    QWidget* build_header(QWidget* parent);
    QWidget* build_chips(QWidget* parent);
    QWidget* build_interval_row(QWidget* parent);
    QWidget* build_cards(QWidget* parent);
    QWidget* build_list_header(QWidget* parent);
    void apply_theme();
    // Marks the chip and shows or hides the interval row; loads nothing.
    void show_period(SalesPeriod period);

    void loaded(Loaded answer);
    void load_failed(const QString& error);
    void more_loaded(std::vector<backend::SaleOut> page);
    void show_figures();
    void update_period_texts();
    void update_more_button();

    // Draws the loaded sales that match the search from scratch.
    void redraw();
    void clear_list();
    void show_message(const QString& text);
    // Adds the rows of these sales (newest first) to their day groups.
    void add_rows(const std::vector<backend::SaleOut>& sales);
    void draw_step();
    DayGroup& group_for(const QDate& day);
    QFrame* make_row(const backend::SaleOut& sale, const QDateTime& moment, QWidget* parent);
    // The shared details dialog, opened by a press on the sale's row.
    void open_details(const backend::SaleOut& sale, const QDateTime& moment);

    SalesPeriod m_period = SalesPeriod::month;
    QDate m_first;
    QDate m_last;
    SalesPeriodBounds m_bounds;
    std::vector<backend::SaleOut> m_sales;
    backend::SaleSummaryOut m_summary;
    QString m_error;

    QPushButton* m_refresh = nullptr;
    std::array<QPushButton*, 5> m_chips{};
    QWidget* m_interval_row = nullptr;
    IntervalDateEdit* m_from = nullptr;
    IntervalDateEdit* m_to = nullptr;
    QPushButton* m_show = nullptr;
    QLabel* m_hint = nullptr;
    std::array<QLabel*, 4> m_figures{};
    QLabel* m_list_heading = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_list_host = nullptr;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_message = nullptr;
    std::vector<DayGroup> m_groups;
    std::deque<backend::SaleOut> m_waiting_rows;
    // Raised when the list is cleared: a step queued for the old list then does nothing.
    std::uint64_t m_list_generation = 0;
    QPushButton* m_more = nullptr;
};

}  // namespace vendello::app
