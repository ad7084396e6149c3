#pragma once

// What the order board shows, as texts built from the board's feed, and the phrases that
// announce one row.

#include <QList>
#include <QString>
#include <QStringList>

#include "backend/wire/board_records.h"

namespace vendello::app {

struct BoardItem {
    // Changes whenever the row's state does: a new order, a status change, a new task.
    QString key;
    QString badge;
    // "ready" or "accepted" for orders; empty for tasks.
    QString status;
    QString status_label;
    QString headline;
    QString title;
    QString meta;
    QStringList speak_parts;
};

struct BoardView {
    QString mode = "orders";
    QString brand = "Vendello";
    QList<BoardItem> ready;
    QList<BoardItem> waiting;
    QList<BoardItem> tasks;
    qint64 ready_total = 0;
    qint64 waiting_total = 0;
    qint64 tasks_total = 0;

    // Every row in the board's order: ready, then waiting (each newest first), or the tasks.
    QList<BoardItem> items() const;
};

BoardView board_view(const backend::BoardOut& feed);

// The phrases that announce `item`: its own phrases, else its headline (or title) with "№"
// read as "номер", else a general phrase of the mode.
QStringList announce_parts_for_item(const BoardItem& item, const QString& mode);

}  // namespace vendello::app
