#pragma once

// The operations journal as the balance page lists it: a header per local day, newest day
// first, then that day's rows, newest first. Rows come from the server a page at a time.

#include <QAbstractListModel>
#include <QDate>

#include <vector>

#include "app/money/balance_texts.h"

namespace vendello::app {

class JournalModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        // True for a day's header.
        HeaderRole = Qt::UserRole + 1,
        // Header: badge, "DD.MM.YYYY", weekday, count text. Row: title, detail, kind label,
        // account and time line, signed amount text.
        TextsRole,
        // Row: true for income.
        IncomeRole,
    };

    explicit JournalModel(QObject* parent = nullptr);

    // Replaces the list; `today` names the "СЕГОДНЯ" and "ВЧЕРА" badges.
    void set_operations(std::vector<backend::OperationOut> operations, QDate today);
    void append_operations(std::vector<backend::OperationOut> operations);

    // The rows shown (a repaid debt is not one), and the raw operations read so far.
    int shown_rows() const { return m_shown; }
    const std::vector<backend::OperationOut>& operations() const { return m_operations; }
    // The operation under a row; nullptr for a header.
    const backend::OperationOut* operation_at(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Entry {
        bool header = false;
        QDate day;
        int count = 0;
        int operation = -1;
        JournalRow row;
    };
    void rebuild();

    std::vector<backend::OperationOut> m_operations;
    std::vector<Entry> m_entries;
    QDate m_today;
    int m_shown = 0;
};

}  // namespace vendello::app
