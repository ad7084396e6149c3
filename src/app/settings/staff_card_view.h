#pragma once

// The staff tab's cards: four equal columns that stretch with the tab, as tall as all their
// rows, so the settings page scrolls them. Painted by StaffCardDelegate, one model row each.

#include <QListView>

namespace vendello::app {

class StaffCardDelegate;

class StaffCardView : public QListView {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    explicit StaffCardView(QWidget* parent = nullptr);

    StaffCardDelegate* card_delegate() const { return m_delegate; }
    void setModel(QAbstractItemModel* model) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes the cell size from the width and the height from the number of rows.
    void fit();

    StaffCardDelegate* m_delegate;
};

}  // namespace vendello::app
