/*
 * Lays out labelled values in a two-column grid inside a scroll area, with an optional text across
 * both columns below them and one closing button outside the scrolled part. The constructor builds
 * everything at once and keeps no pointers, as Qt's parent links own the widgets. Values and the
 * body pass through the same label helper, which supplies the dash and lets the mouse select text.
 */
#include "app/ui/details_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QString or_dash(const QString& text) {
    // Text of spaces alone counts as empty; other text is returned untrimmed.
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    set_style_class(label, "dialogFormLabel");
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

QLabel* selectable(const QString& text, QWidget* parent) {
    auto* label = new QLabel(or_dash(text), parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

}  // namespace

DetailsDialog::DetailsDialog(const QString& title, const std::vector<Row>& rows,
                             const std::optional<QString>& body, const QString& body_title,
                             QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, title, QStringLiteral("detailsDialog"), 440);
    setMaximumWidth(560);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("detailsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host follows the viewport's width, so long values wrap instead of running past the edge,
    // where no horizontal bar could reach them.
    scroll->setWidgetResizable(true);
    // Taller content scrolls vertically, which keeps the closing button on view.
    scroll->setMaximumHeight(420);
    auto* host = new QWidget(scroll);
    host->setObjectName(QStringLiteral("detailsHost"));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, 120);
    grid->setColumnStretch(1, 1);
    int at = 0;
    for (const auto& [label, value] : rows) {
        QLabel* name = caption(label, host);
        name->setFixedWidth(120);
        grid->addWidget(name, at, 0);
        grid->addWidget(selectable(value, host), at, 1);
        ++at;
    }
    // `at` now equals the number of rows. After three rows, a title takes grid row 3 and the body
    // row 4; without a title the body takes row 3.
    if (body) {
        if (!body_title.isEmpty()) {
            grid->addWidget(caption(body_title, host), at++, 0, 1, 2);
        }
        QLabel* text = selectable(*body, host);
        set_style_class(text, "dialogMuted");
        grid->addWidget(text, at++, 0, 1, 2);
    }
    scroll->setWidget(host);
    layout->addWidget(scroll);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("detailsCloseBtn"));
    set_style_class(close, "primaryBtn");
    close->setCursor(Qt::PointingHandCursor);
    close->setDefault(true);
    name_by_text(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    close->setFocus();
}

}  // namespace vendello::app
