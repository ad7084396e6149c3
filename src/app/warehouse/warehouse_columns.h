#pragma once

// How the product table shares its width. The figures (SKU, stock, prices) keep to the width
// of their widest text, up to a cap, and a heading wider than that is cut with "…"; the name
// takes what is left after the category, which gets at most a third of the spare width and
// never so much that the names fall under 30 % of the table.

#include <QObject>

class QTableView;

namespace vendello::app {

class WarehouseColumnFitter : public QObject {
    Q_OBJECT
public:
    // Sets the table's column modes and keeps the shares as the table is resized.
    explicit WarehouseColumnFitter(QTableView* table);

    // Measures the shown rows again (a sample, so a long list costs nothing extra).
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void share_spare();

    QTableView* m_table;
    // The widest category text with its padding, among the rows measured last.
    int m_category_text = 0;
};

}  // namespace vendello::app
