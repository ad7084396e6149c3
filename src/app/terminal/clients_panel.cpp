#include "app/terminal/clients_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/money_api.h"
#include "app/terminal/client_edit_dialog.h"
#include "app/terminal/client_row.h"
#include "app/terminal/client_texts.h"
#include "app/terminal/new_credit_client_dialog.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/page_header.h"
#include "app/ui/search_pause.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Клиенты");
// The quiet time after the last change of the search text before a load starts. Five letters typed
// 100 ms apart restart the timer each time and cause one load, not five.
constexpr int kSearchDelayMs = 200;

// A figure over its caption; `name` identifies the card ("clientsCount": its value label,
// "clientsCountCard", "clientsCountLabel").
QLabel* figure_card(QWidget* parent, QHBoxLayout* into, const QString& name,
                    const QString& caption) {
    auto* card = new QFrame(parent);
    card->setObjectName(name + QStringLiteral("Card"));
    set_style_class(card, "pageStatCard");
    card->setMinimumHeight(78);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(2);
    // The dash stands until the first load arrives and comes back after a failed one, so a figure
    // that is not known cannot be read as a zero.
    auto* value = new QLabel(QStringLiteral("—"), card);
    value->setObjectName(name);
    value->setFont(font_head(22, QFont::Bold));
    layout->addWidget(value);
    auto* label = new QLabel(caption, card);
    label->setObjectName(name + QStringLiteral("Label"));
    set_style_class(label, "pageMuted");
    layout->addWidget(label);
    into->addWidget(card, 1);
    return value;
}

}  // namespace

// The result of one load, handed over as a single value so that the list and the figures change on
// screen together.
struct ClientsPanel::Loaded {
    std::vector<backend::ClientOut> clients;
    backend::ClientSummaryOut summary;
};

ClientsPanel::ClientsPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    set_style_class(this, "pageRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("clientsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("clientsContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);

    m_add = add_page_header(layout, content, kTitle, QStringLiteral("+ Добавить клиента"));
    m_add->setObjectName(QStringLiteral("clientsAddBtn"));
    connect(m_add, &QPushButton::clicked, this, &ClientsPanel::add_client);

    auto* figures = new QHBoxLayout();
    figures->setSpacing(14);
    m_count =
        figure_card(content, figures, QStringLiteral("clientsCount"), QStringLiteral("Клиентов"));
    m_turnover = figure_card(content, figures, QStringLiteral("clientsTurnover"),
                             QStringLiteral("Общий оборот"));
    layout->addLayout(figures);

    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("clientsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по имени или телефону..."));
    m_search->setAccessibleName(QStringLiteral("Поиск клиентов"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    m_search_timer = pause_search(m_search, kSearchDelayMs, this, [this] { refresh(); });

    m_rows_host = new QWidget(content);
    m_rows_host->setObjectName(QStringLiteral("clientsList"));
    m_rows = new QVBoxLayout(m_rows_host);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    layout->addWidget(m_rows_host);

    m_note = new QLabel(content);
    m_note->setObjectName(QStringLiteral("clientsNote"));
    set_style_class(m_note, "pageMuted");
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->hide();
    layout->addWidget(m_note);

    m_more = new QPushButton(QStringLiteral("Показать ещё"), content);
    m_more->setObjectName(QStringLiteral("clientsMoreBtn"));
    set_style_class(m_more, "secondaryBtn");
    name_by_text(m_more);
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &ClientsPanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    scroll->setWidget(content);
}

void ClientsPanel::refresh() {
    // This load already uses the current text. A timer left running, for instance when a write
    // ends while the user is typing, would only load the same thing again.
    m_search_timer->stop();
    // Read here and copied into the call, so the work itself needs no widget.
    const std::string q = m_search->text().trimmed().toStdString();
    // The figures come with every list: they are over all clients whatever the search, and so
    // stay current with changes made at other desks.
    call_runner().run<Loaded>(this, QStringLiteral("load"),
                              {.work =
                                   [q](ApiClient& api) {
                                       MoneyApi money(api);
                                       Loaded loaded;
                                       loaded.clients = money.clients(q);
                                       loaded.summary = money.client_summary();
                                       return loaded;
                                   },
                               .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
                               .failed = [this](const QString& error) { show_failure(error); }});
}

void ClientsPanel::show_loaded(Loaded loaded) {
    m_count->setText(QString::number(loaded.summary.count));
    m_turnover->setText(money_text(loaded.summary.turnover));
    m_clients = std::move(loaded.clients);
    // Rows added with "Показать ещё" are not kept: the count goes back to zero and the new list
    // starts with its first kPageSize rows.
    clear_rows();
    append_rows();
    // Emitted last, when clients() and shown_rows() already describe the new list and the footer
    // matches them.
    emit clients_shown();
}

void ClientsPanel::show_failure(const QString& error) {
    m_count->setText(QStringLiteral("—"));
    m_turnover->setText(QStringLiteral("—"));
    // The old list goes too, since it may not match the search now in the field. clients_shown()
    // is not emitted on this path.
    m_clients.clear();
    clear_rows();
    // Has to come before the error text: with no clients it hides the "more" button but also
    // writes the note for an empty list, which the next lines replace. The other way round, a
    // failed load would look like a shop without clients.
    update_footer();
    m_note->setText(QStringLiteral("Не удалось загрузить клиентов:\n%1").arg(error));
    m_note->show();
}

void ClientsPanel::clear_rows() {
    const QList<ClientRow*> rows =
        m_rows_host->findChildren<ClientRow*>(Qt::FindDirectChildrenOnly);
    for (ClientRow* row : rows) {
        m_rows->removeWidget(row);
        delete row;
    }
    m_shown = 0;
}

void ClientsPanel::append_rows() {
    // With 120 clients and a page of 50, successive calls stop at 50, 100 and then min(120, 150) =
    // 120. A call with nothing left to add only updates the footer.
    const int end = std::min(static_cast<int>(m_clients.size()), m_shown + kPageSize);
    for (; m_shown < end; ++m_shown) {
        auto* row = new ClientRow(m_clients[static_cast<std::size_t>(m_shown)], m_rows_host);
        // The handlers keep the id rather than a position or a pointer, and look the client up
        // again on each click, so they do not depend on where the record lies in m_clients.
        const std::int64_t id = row->client_id();
        connect(row, &ClientRow::edit_clicked, this, [this, id] { edit_client(id); });
        connect(row, &ClientRow::delete_clicked, this, [this, id] { delete_client(id); });
        m_rows->addWidget(row);
        // Now rather than on a later turn, so the list is laid out with all its rows at once.
        row->show();
    }
    update_footer();
}

void ClientsPanel::update_footer() {
    const int total = static_cast<int>(m_clients.size());
    m_more->setVisible(m_shown < total);
    QString note;
    // An empty list has two causes, told apart by the search text: no clients at all, or none that
    // match. When every client has a row the note stays empty and is hidden.
    if (total == 0) {
        note = m_search->text().trimmed().isEmpty() ? QStringLiteral("Клиентов пока нет.")
                                                    : QStringLiteral("Никого не найдено.");
    } else if (m_shown < total) {
        note = QStringLiteral("Показаны %1 из %2. Уточните поиск или покажите ещё.")
                   .arg(m_shown)
                   .arg(total);
    }
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void ClientsPanel::show_more() {
    append_rows();
}

// The pointer leads into m_clients and holds only until the next load replaces the vector. An id
// that is not in the current list gives null, which callers have to check.
const backend::ClientOut* ClientsPanel::find_client(std::int64_t client_id) const {
    const auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                 [client_id](const auto& c) { return c.id == client_id; });
    return it == m_clients.end() ? nullptr : &*it;
}

void ClientsPanel::add_client() {
    NewCreditClientDialog dialog(this, NewCreditClientDialog::Opened::from_client_list);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    write(
        QStringLiteral("create"),
        [payload = dialog.payload()](MoneyApi& money) { money.create_client(payload); },
        QStringLiteral("Не удалось создать клиента:"));
}

void ClientsPanel::edit_client(std::int64_t client_id) {
    const backend::ClientOut* client = find_client(client_id);
    if (!client) {
        return;
    }
    ClientEditDialog dialog(*client, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    const nlohmann::json changes = dialog.changes();
    // Accepting the form without changing anything sends no request and leaves the page as it is.
    if (changes.empty()) {
        return;
    }
    // Captures the id and the changes by value. The client pointer must not be carried into the
    // call, because a reload replaces the vector it points into.
    write(
        QStringLiteral("edit"),
        [client_id, changes](MoneyApi& money) { money.update_client(client_id, changes); },
        QStringLiteral("Не удалось сохранить:"));
}

void ClientsPanel::delete_client(std::int64_t client_id) {
    const backend::ClientOut* client = find_client(client_id);
    // The null check comes first and short-circuits, so the question is built only for a client
    // still in the list; an unknown id ends here without a message.
    if (!client ||
        !ask_confirm(this, QStringLiteral("Удалить клиента"), delete_client_question(*client),
                     QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    write(
        QStringLiteral("delete"), [client_id](MoneyApi& money) { money.delete_client(client_id); },
        QStringLiteral("Не удалось удалить клиента:"));
}

// The common path of the three writes. The work gets a MoneyApi made for this one call, and its
// return value, if any, is dropped: the page shows the result by loading again, not by patching
// m_clients.
void ClientsPanel::write(const QString& key, std::function<void(MoneyApi&)> work,
                         const QString& failure_line) {
    call_runner().run<bool>(this, key,
                            {.work =
                                 [work = std::move(work)](ApiClient& api) {
                                     MoneyApi money(api);
                                     work(money);
                                     // The work returns nothing itself, so a plain true serves as
                                     // the result that leads to done, where it is ignored.
                                     return true;
                                 },
                             .done = [this](bool) { refresh(); },
                             .failed =
                                 [this, failure_line](const QString& error) {
                                     AppMessageBox::warning(this, kTitle,
                                                            failure_line + '\n' + error);
                                     // Reloads after a failure as well, since the list on screen
                                     // may be what was out of date, for example when another desk
                                     // has already deleted the client.
                                     refresh();
                                 },
                             .busy = {m_add, m_rows_host, m_more}});
}

}  // namespace vendello::app
