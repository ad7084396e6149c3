#pragma once

// The warehouse's tick box, painted by hand so that it looks the same in the table's rows (where
// a delegate paints it) and over the table's first header section (where it is a widget).

#include <QPointF>
#include <QWidget>

class QPainter;

namespace vendello::app {

// Paints the 20 × 20 box with its top-left corner at `origin`.
void paint_wh_check(QPainter& painter, QPointF origin, bool checked, bool hovered);

class WhCheckBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 20;

    explicit WhCheckBox(QWidget* parent = nullptr);

    bool is_checked() const { return m_checked; }
    // Sets the state without emitting `toggled_by_user`.
    void set_checked(bool checked);

signals:
    // The user pressed the box; the argument is the new state.
    void toggled_by_user(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void toggle();

    bool m_checked = false;
    bool m_hovered = false;
};

}  // namespace vendello::app
