#pragma once

// The buyer's screen on a monitor of its own: the shop's name, the receipt as it is rung up with
// its totals, "Спасибо за покупку!" after a sale, and while nobody is at the till a clock and
// the shop's pictures in turn. Large type for reading from across the counter; both themes.
// It shows only the view it is handed and calls no API of its own. Escape closes it.

#include <QStringList>
#include <QWidget>

#include <vector>

#include "app/orders/board_screens.h"
#include "backend/wire/display_records.h"

class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace vendello::app {

class CustomerDisplayWindow : public QWidget {
    Q_OBJECT
public:
    // How long each picture stays while the till is idle.
    static constexpr int kPictureMs = 7000;

    explicit CustomerDisplayWindow(QWidget* parent = nullptr);

    void set_view(const backend::DisplayReceipt& view);
    void set_brand(const QString& brand);
    // Unreadable files are left out.
    void set_pictures(const QStringList& paths);
    // Full-screen on `screen`; maximised when there is no screen to name.
    void show_on_screen(const DisplayScreen& screen);

    // "customerIdle", "customerReceipt" or "customerThanks".
    QString page_name() const;
    int picture_count() const { return static_cast<int>(m_pictures.size()); }
    void show_next_picture();

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* build_idle();
    QWidget* build_receipt();
    QWidget* build_thanks();
    void show_lines(const backend::DisplayReceipt& view);
    void show_totals(const backend::DisplayReceipt& view);
    void show_picture();
    void apply_theme(bool dark);
    void tick();

    struct LineRow {
        QWidget* frame;
        QLabel* name;
        QLabel* qty;
        QLabel* total;
    };

    QLabel* m_brand;
    QStackedWidget* m_pages;
    QWidget* m_idle = nullptr;
    QWidget* m_receipt = nullptr;
    QWidget* m_thanks = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_picture = nullptr;
    QVBoxLayout* m_lines_layout = nullptr;
    std::vector<LineRow> m_rows;
    QLabel* m_goods = nullptr;
    QLabel* m_discount_label = nullptr;
    QLabel* m_discount = nullptr;
    QLabel* m_to_pay = nullptr;
    QLabel* m_received_label = nullptr;
    QLabel* m_received = nullptr;
    QLabel* m_change_label = nullptr;
    QLabel* m_change = nullptr;
    QLabel* m_thanks_total = nullptr;
    std::vector<QPixmap> m_pictures;
    int m_picture_index = 0;
    QTimer* m_clock_timer;
    QTimer* m_picture_timer;
};

}  // namespace vendello::app
