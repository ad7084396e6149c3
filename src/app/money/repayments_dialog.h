#pragma once

// "История погашений": every debt payment, newest first, read from the server a page at a time.

#include <QDialog>

#include <vector>

#include "backend/wire/money_records.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vendello::app {

class RepaymentsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPage = 100;

    explicit RepaymentsDialog(QWidget* parent = nullptr);
    // Asks for the next page (the first one at the start).
    void load_more();
    QListWidget* list() const { return m_list; }
    QPushButton* more_button() const { return m_more; }

private:
    void show_page(std::vector<backend::OperationOut> rows);

    std::vector<backend::OperationOut> m_rows;
    QLabel* m_heading;
    QListWidget* m_list;
    QLabel* m_empty;
    QPushButton* m_more;
};

}  // namespace vendello::app
