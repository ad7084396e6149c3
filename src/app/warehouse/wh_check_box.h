#pragma once

// The warehouse's tick box as a widget, over the table's first header section; the table's rows
// paint the same box through their delegate.

#include <QWidget>

#include "app/ui/check_box_look.h"

namespace vendello::app {

class WhCheckBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = kCheckBoxSize;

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
