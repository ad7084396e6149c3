#pragma once

// A text kept to its box: wrapped over at most a given number of lines, the last one shown
// ending in "…" where the room runs out, and then shown whole in its tooltip. text() is always
// the whole text.

#include <QLabel>
#include <QString>

namespace vendello::app {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), int max_lines = 1,
                         QWidget* parent = nullptr);

    void set_full_text(const QString& text);
    void set_max_lines(int max_lines);
    QString full_text() const { return m_full; }
    // What is painted: the fitted lines, joined by line breaks.
    QString shown_text() const { return m_shown; }

    // Room for the whole text on one line; the layout may give less.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_max_lines > 1; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();
    // The lines the text takes at this width, at most m_max_lines, the last one elided.
    QStringList fitted_lines(int width) const;

    QString m_full;
    QString m_shown;
    int m_max_lines;
};

}  // namespace vendello::app
