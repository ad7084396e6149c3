#pragma once

// A choice whose entries may be longer than its room: the current entry is shown cut with "…"
// where the room runs out, and reads whole in the tooltip. Its width comes from the layout,
// never from the longest entry.

#include <QComboBox>
#include <QString>

namespace vendello::app {

class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    // What is painted for the current entry at the present width.
    QString shown_text() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The room the style leaves the entry's text, inside the frame and beside the arrow.
    int text_room() const;
};

}  // namespace vendello::app
