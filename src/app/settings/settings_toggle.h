#pragma once

#include <QFrame>

class QLabel;

namespace vendello::app {

// An on/off switch: a 46 × 26 track with a 20 × 20 knob at the right when on, at the left when
// off. A left click or the space bar flips it and reports the new state.
class SettingsToggle : public QFrame {
    Q_OBJECT
public:
    explicit SettingsToggle(bool on = false, QWidget* parent = nullptr);

    bool is_on() const { return m_on; }
    // Without a signal.
    void set_on(bool on);

signals:
    void toggled(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void flip();

    bool m_on = false;
    QFrame* m_knob;
};

}  // namespace vendello::app
