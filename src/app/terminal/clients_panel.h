#pragma once

// The "Клиенты" page: how many clients there are and what they bought for in all, a search by
// name or phone, and the matching clients with their turnover, orders and debts, each with
// "Изменить" and "Удалить"; "+ Добавить клиента" opens the new-client form. Everything is read
// and written through the API; a long list is shown a page of rows at a time.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/pages/page.h"
#include "backend/wire/money_records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace vendello::app {

class MoneyApi;

class ClientsPanel : public Page {
    Q_OBJECT
public:
    // Rows added at a time: the first ones, then more with "Показать ещё". A row is a handful of
    // styled widgets, so a page stays small enough to appear at once on the largest shop.
    static constexpr int kPageSize = 50;

    ClientsPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    // Reloads the figures and the clients that match the search.
    void refresh() override;

    // The clients that match the search, in the server's order, and how many have rows.
    const std::vector<backend::ClientOut>& clients() const { return m_clients; }
    int shown_rows() const { return m_shown; }

    void add_client();
    void edit_client(std::int64_t client_id);
    void delete_client(std::int64_t client_id);
    void show_more();

signals:
    // A load is on screen: the figures and the list.
    void clients_shown();

private:
    struct Loaded;
    void show_loaded(Loaded loaded);
    void show_failure(const QString& error);
    void clear_rows();
    void append_rows();
    void update_footer();
    const backend::ClientOut* find_client(std::int64_t client_id) const;
    // Runs one write; on success reloads the page, on failure shows "{failure_line}\n{error}".
    void write(const QString& key, std::function<void(MoneyApi&)> work,
               const QString& failure_line);

    QPushButton* m_add;
    QLabel* m_count;
    QLabel* m_turnover;
    QLineEdit* m_search;
    QWidget* m_rows_host;
    QVBoxLayout* m_rows;
    QLabel* m_note;
    QPushButton* m_more;
    QTimer* m_search_timer;
    std::vector<backend::ClientOut> m_clients;
    int m_shown = 0;
};

}  // namespace vendello::app
