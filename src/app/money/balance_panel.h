#pragma once

// The "Баланс" page: the money on the accounts, the period's money figures, one card per
// account, the operations journal of the period by day with its search, and the clients' debts.
// Every figure and list is the server's over the whole period or set, the journal a page at a
// time.

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/money/balance_period.h"
#include "app/money/pay_debt_dialog.h"
#include "app/pages/page.h"
#include "backend/wire/money_period_records.h"
#include "backend/wire/money_records.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;
class QWidget;

namespace vendello::app {

class ApiClient;
class IntervalDateEdit;
class JournalModel;
class MetricCard;
struct JournalQuery;

class BalancePanel : public Page {
    Q_OBJECT
public:
    // Journal rows asked for at a time.
    static constexpr int kJournalPage = 200;
    // The page's heading and the title of its messages.
    static inline const QString kTitle = QStringLiteral("Баланс");

    BalancePanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;

    void set_period(BalancePeriod period);
    // The interval's days; the figures follow at "Показать".
    void set_interval(QDate first, QDate last);
    void show_interval();
    // Filters by the account, or clears the filter when it is already that account.
    void select_account(std::int64_t account_id);
    void clear_account_filter();
    // The journal for the search text now, without the pause after typing.
    void apply_search();
    void show_more();
    void open_operation(int row);
    void open_debtors();
    void open_repayments();
    void create_account();
    void adjust_account(std::int64_t account_id, const QString& sign);
    void hide_account(std::int64_t account_id);
    void transfer();

    JournalModel* journal() const { return m_journal; }
    const std::vector<backend::AccountOut>& accounts() const { return m_accounts; }
    std::optional<std::int64_t> account_filter() const { return m_filter; }
    // The value of the metric card with this label.
    QString metric(const QString& label) const;

signals:
    void period_changed(const QString& label);
    // A load is on screen.
    void balance_shown();

private:
    struct Loaded;
    JournalQuery journal_query() const;
    void build_header(QWidget* content, class QVBoxLayout* layout);
    void show_loaded(Loaded loaded);
    void show_failure(const QString& error);
    void show_accounts();
    void show_metrics(const backend::OperationSummaryOut& summary);
    void update_journal_notes();
    void update_filter_button();
    const backend::AccountOut* find_account(std::int64_t account_id) const;
    // Runs one write; on success refreshes and shows `success` (when given).
    void write(const QString& key, std::function<void(ApiClient&)> work, const QString& failure,
               const QString& success = {});
    void choose_debtor(std::int64_t client_id);
    void pay(const DebtPayment& payment, bool reopen_debtors);

    BalancePeriod m_period = BalancePeriod::month;
    std::optional<std::int64_t> m_filter;
    QDate m_first;
    QDate m_last;
    std::vector<backend::AccountOut> m_accounts;
    bool m_more_rows = false;

    std::vector<QPushButton*> m_period_buttons;
    QWidget* m_interval_row;
    IntervalDateEdit* m_from_edit;
    IntervalDateEdit* m_to_edit;
    QLabel* m_hint;
    std::vector<MetricCard*> m_metrics;
    QPushButton* m_filter_button;
    QPushButton* m_create;
    QPushButton* m_transfer;
    QWidget* m_cards_host;
    QHBoxLayout* m_cards;
    QLabel* m_no_accounts;
    QPushButton* m_debtors;
    QPushButton* m_creditors;
    QPushButton* m_repayments;
    QLabel* m_journal_title;
    QLineEdit* m_search;
    QTimer* m_search_timer;
    JournalModel* m_journal;
    QListView* m_journal_view;
    QLabel* m_journal_note;
    QPushButton* m_more;
};

}  // namespace vendello::app
