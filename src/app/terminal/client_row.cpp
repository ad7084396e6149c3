/*
 * Builds one list row from a client record: a stretching name column, a right-aligned figures
 * column and two buttons. The record is read only during construction, and just the id is kept, so
 * a row does not follow later changes to the client. Button clicks are passed on as signals
 * without arguments; a receiver finds out which client is meant through client_id().
 */
#include "app/terminal/client_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/terminal/client_texts.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// Rows repeat, so their parts carry only a style class: object names identify single widgets.
QLabel* bold_label(const QString& text, QWidget* parent) {
    auto* out = new QLabel(text, parent);
    // Works on a copy of the label's font so that only the weight changes and the family and size
    // stay as they were.
    QFont font = out->font();
    font.setWeight(QFont::Bold);
    out->setFont(font);
    return out;
}

QLabel* muted_label(const QString& text, QWidget* parent) {
    auto* out = new QLabel(text, parent);
    set_style_class(out, "pageMuted");
    return out;
}

QPushButton* action_button(const QString& text, const QString& accessible, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    set_style_class(button, "supplyActionBtn");
    // The visible text is the same in every row, so the accessible name includes the client's name
    // to tell the buttons apart for screen readers.
    button->setAccessibleName(accessible);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

ClientRow::ClientRow(const backend::ClientOut& client, QWidget* parent)
    : QFrame(parent), m_client_id(client.id) {
    set_style_class(this, "clientRow");
    const QString name = QString::fromStdString(client.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    auto* who = new QVBoxLayout();
    who->setSpacing(2);
    who->addWidget(bold_label(name, this));
    // A phone that is null and one stored as an empty text both end up as the dash below.
    const QString phone = QString::fromStdString(client.phone.value_or(""));
    who->addWidget(muted_label(phone.isEmpty() ? QStringLiteral("—") : phone, this));
    // The only item with a stretch factor: it takes the spare width and keeps the figures and
    // buttons at the right edge.
    row->addLayout(who, 1);

    auto* figures = new QVBoxLayout();
    figures->setSpacing(2);
    QLabel* turnover = bold_label(money_text(client.turnover), this);
    turnover->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(turnover);
    QLabel* orders = muted_label(orders_text(client.orders_count), this);
    orders->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(orders);
    // debt_text() is empty for a debt within the money tolerance, so such a row gets no third line
    // at all rather than a blank one.
    if (const QString debt = debt_text(client.debt); !debt.isEmpty()) {
        auto* owed = new QLabel(debt, this);
        owed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        owed->setStyleSheet(QStringLiteral("color: #E15252; font-weight: 600;"));
        figures->addWidget(owed);
    }
    row->addLayout(figures);

    auto* edit = action_button(QStringLiteral("Изменить"),
                               QStringLiteral("Изменить клиента «%1»").arg(name), this);
    // Signal to signal: the row neither opens a dialog nor deletes anything itself.
    connect(edit, &QPushButton::clicked, this, &ClientRow::edit_clicked);
    row->addWidget(edit);
    auto* remove = action_button(QStringLiteral("Удалить"),
                                 QStringLiteral("Удалить клиента «%1»").arg(name), this);
    connect(remove, &QPushButton::clicked, this, &ClientRow::delete_clicked);
    row->addWidget(remove);
}

}  // namespace vendello::app
