#pragma once

// A report as the reports table shows it. The cells stay as the server wrote them and are
// turned into text only when the view paints them, so a report of half a million rows shows
// at once.

#include <QAbstractTableModel>

#include <memory>
#include <vector>

#include "app/api/stats_api.h"

namespace vendello::app {

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportTableModel(QObject* parent = nullptr);

    // Null shows an empty table.
    void set_report(std::shared_ptr<const ReportTable> report);
    const std::shared_ptr<const ReportTable>& report() const { return m_report; }
    bool money_column(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const ReportTable> m_report;
    std::vector<bool> m_money;
};

}  // namespace vendello::app
