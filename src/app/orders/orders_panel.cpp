#include "app/orders/orders_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/kiosk_api.h"
#include "app/api/money_api.h"
#include "app/api/product_cache.h"
#include "app/api/shift_api.h"
#include "app/devices/document_printing.h"
#include "app/orders/order_card.h"
#include "app/orders/order_create_dialog.h"
#include "app/orders/order_texts.h"
#include "app/pages/page_load_failure.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/search_pause.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/card_grid.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Заказы");
constexpr int kSearchDelayMs = 200;

}  // namespace

struct OrdersPanel::Loaded {
    std::vector<backend::KioskOrderOut> orders;
    std::optional<backend::KioskOrderSummaryOut> summary;
    bool more = false;
};

OrdersPanel::OrdersPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    setObjectName(QStringLiteral("pageRoot"));
    set_style_class(this, "pageRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout();
    QLabel* heading = order_label(QStringLiteral("Заказы"), "pageTitle", this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setFont(font_head(28, QFont::Bold));
    header->addWidget(heading);
    header->addStretch(1);
    m_refresh = styled_button(QStringLiteral("Обновить"), "whLinkBtn", this,
                              QStringLiteral("ordersRefreshBtn"));
    connect(m_refresh, &QPushButton::clicked, this, &OrdersPanel::refresh);
    header->addWidget(m_refresh);
    m_new = styled_button(QStringLiteral("+ Новый заказ"), "primaryBtn", this,
                          QStringLiteral("ordersNewBtn"));
    connect(m_new, &QPushButton::clicked, this, &OrdersPanel::create_order);
    header->addWidget(m_new);
    layout->addLayout(header);

    QLabel* hint = order_label(QStringLiteral("Заказы из киоска самообслуживания и созданные "
                                              "вручную. Меняйте статусы: Новый → Принят → Готов "
                                              "→ Выдан."),
                               "pageMuted", this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* stats = new QHBoxLayout();
    stats->setSpacing(10);
    const std::pair<const char*, QString> figures[] = {
        {"ordersStatTotal", QStringLiteral("ВСЕГО")},
        {"ordersStatNew", QStringLiteral("НОВЫХ")},
        {"ordersStatActive", QStringLiteral("АКТИВНЫХ")},
        {"ordersStatActiveSum", QStringLiteral("СУММА АКТИВНЫХ")}};
    for (const auto& [name, caption] : figures) {
        auto* card = new QFrame(this);
        card->setObjectName(QString::fromLatin1(name));
        set_style_class(card, "pageStatCard");
        card->setMinimumHeight(78);
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(14, 12, 14, 12);
        auto* value = new QLabel(QStringLiteral("—"), card);
        value->setFont(font_head(18, QFont::Bold));
        value->setAccessibleName(caption);
        inside->addWidget(value);
        inside->addWidget(order_label(caption, "pageStatLabel", card));
        stats->addWidget(card, 1);
        m_stats << value;
    }
    layout->addLayout(stats);

    auto* tabs = new QHBoxLayout();
    tabs->setSpacing(8);
    for (const OrderFilter& filter : order_filters()) {
        QPushButton* tab =
            styled_button(filter.caption, "whTab", this, QStringLiteral("ordersTab_") + filter.key);
        const QString key_of_tab = filter.key;
        connect(tab, &QPushButton::clicked, this, [this, key_of_tab] { set_filter(key_of_tab); });
        tabs->addWidget(tab);
        m_tabs.emplace_back(filter.key, tab);
    }
    tabs->addStretch(1);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("ordersSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по номеру или товару..."));
    m_search->setAccessibleName(QStringLiteral("Поиск заказов"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(220);
    tabs->addWidget(m_search);
    layout->addLayout(tabs);
    update_tabs();
    // The search runs on the server over every order, so typing waits for a pause.
    m_search_delay = pause_search(m_search, kSearchDelayMs, this, [this] { refresh(); });

    m_cards = new CardGrid(this, this);
    m_cards->setObjectName(QStringLiteral("ordersCardsScroll"));
    m_cards->host()->setObjectName(QStringLiteral("ordersCards"));
    // The cards lie on the page's own background.
    m_cards->setStyleSheet(
        QStringLiteral("QScrollArea, QWidget#ordersCards { background: transparent; }"));
    layout->addWidget(m_cards, 1);
    m_empty = order_label(QString(), "whEmptyTab", this);
    m_empty->setObjectName(QStringLiteral("whEmptyTab"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();
    layout->addWidget(m_empty);
    m_more = styled_button(QStringLiteral("Показать ещё"), "secondaryBtn", this,
                           QStringLiteral("ordersMoreBtn"));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &OrdersPanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);

    // Orders placed elsewhere in the window (the kiosk) come in; those made here are shown by
    // the write's own reload.
    connect(&app_events(), &AppEvents::orders_changed, this, [this] {
        if (!m_announcing) {
            schedule_refresh();
        }
    });
}

void OrdersPanel::refresh() {
    m_search_delay->stop();
    load(false);
}

void OrdersPanel::show_more() {
    if (!m_orders.empty()) {
        load(true);
    }
}

void OrdersPanel::load(bool more) {
    backend::KioskOrderQuery query;
    const QString statuses = order_filter(m_filter).statuses;
    if (!statuses.isEmpty()) {
        query.status = statuses.toStdString();
    }
    const QString text = m_search->text().trimmed();
    if (!text.isEmpty()) {
        query.q = text.toStdString();
    }
    query.limit = kOrdersPageSize;
    if (more) {
        query.before_id = m_orders.back().id;
    }
    // One key for first pages and further ones: a newer load drops the answer of an older one.
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [query, more](ApiClient& api) {
                 KioskApi kiosk(api);
                 Loaded loaded{kiosk.kiosk_orders_page(query), std::nullopt, more};
                 if (!more) {
                     loaded.summary = kiosk.kiosk_order_summary();
                 }
                 return loaded;
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed =
             page_load_failure(this, kTitle, QStringLiteral("Не удалось загрузить заказы:\n"), more,
                               [this] {
                                   m_orders.clear();
                                   m_has_more = false;
                                   redraw();
                               }),
         .busy = {m_refresh, m_more}});
}

void OrdersPanel::show_loaded(Loaded loaded) {
    m_has_more = static_cast<int>(loaded.orders.size()) >= kOrdersPageSize;
    if (loaded.summary) {
        const backend::KioskOrderSummaryOut& s = *loaded.summary;
        m_any_order = s.count > 0;
        m_stats[0]->setText(QString::number(s.count));
        m_stats[1]->setText(QString::number(s.new_count));
        m_stats[2]->setText(QString::number(s.active_count));
        m_stats[3]->setText(money_text(s.active_total));
    }
    if (loaded.more) {
        const std::size_t from = m_orders.size();
        m_orders.insert(m_orders.end(), std::make_move_iterator(loaded.orders.begin()),
                        std::make_move_iterator(loaded.orders.end()));
        add_cards(from);
        m_more->setVisible(m_has_more);
    } else {
        m_orders = std::move(loaded.orders);
        redraw();
    }
    emit orders_shown();
}

void OrdersPanel::set_filter(const QString& key) {
    m_filter = order_filter(key).key;
    update_tabs();
    refresh();
}

void OrdersPanel::update_tabs() {
    for (const auto& [key, tab] : m_tabs) {
        set_state_property(tab, "active", key == m_filter);
    }
}

QList<OrderCard*> OrdersPanel::cards() const {
    return m_cards->host()->findChildren<OrderCard*>(Qt::FindDirectChildrenOnly);
}

void OrdersPanel::redraw() {
    m_cards->clear();
    add_cards(0);
    m_empty->setText(m_any_order ? QStringLiteral("Нет заказов по выбранному фильтру.")
                                 : QStringLiteral("Заказов пока нет. Нажмите «+ Новый заказ» или "
                                                  "оформите в киоске."));
    m_empty->setVisible(m_orders.empty());
    m_cards->setVisible(!m_orders.empty());
    m_more->setVisible(m_has_more);
}

void OrdersPanel::add_cards(std::size_t from) {
    for (std::size_t i = from; i < m_orders.size(); ++i) {
        auto* card = new OrderCard(m_orders[i], m_cards->host());
        const std::int64_t id = card->order_id();
        connect(card, &OrderCard::step_clicked, this, [this, id] { advance_order(id); });
        connect(card, &OrderCard::print_clicked, this, [this, id] { print_order(id); });
        const bool active = is_active_order(m_orders[i]);
        connect(card, &OrderCard::remove_clicked, this,
                [this, id, active] { active ? cancel_order(id) : delete_order(id); });
        enable_card_click(card, [this, id] { open_details(id); });
        m_cards->append(card);
    }
}

const backend::KioskOrderOut* OrdersPanel::find_order(std::int64_t order_id) const {
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [order_id](const auto& o) { return o.id == order_id; });
    return it == m_orders.end() ? nullptr : &*it;
}

void OrdersPanel::open_details(std::int64_t order_id) {
    const backend::KioskOrderOut* order = find_order(order_id);
    if (!order) {
        return;
    }
    const OrderDetails details = order_details(*order);
    DetailsDialog dialog(details.title, details.rows, details.body, details.body_title, this);
    run_dialog(dialog);
}

void OrdersPanel::print_order(std::int64_t order_id) {
    if (const backend::KioskOrderOut* order = find_order(order_id)) {
        print_kiosk_order(printed_order(*order), this);
    }
}

void OrdersPanel::advance_order(std::int64_t order_id) {
    const backend::KioskOrderOut* order = find_order(order_id);
    if (!order) {
        return;
    }
    const QString next = order_status_look(*order).next;
    if (next.isEmpty()) {
        return;
    }
    write<backend::KioskOrderOut>(
        QStringLiteral("status"),
        [order_id, next](ApiClient& api) {
            return KioskApi(api).update_kiosk_order_status(order_id, next.toStdString());
        },
        {}, QStringLiteral("Не удалось обновить статус:"));
}

std::optional<bool> OrdersPanel::ask_refund(const backend::KioskOrderOut& order,
                                            const QString& title, const QString& text,
                                            const QString& refund_text, const QString& plain_text) {
    MessageRequest request;
    request.form = MessageRequest::Form::confirm;
    request.title = title;
    request.text =
        text + QStringLiteral("\nОплата %1 по заказу не возвращена.").arg(money_text(order.total));
    request.kind = QStringLiteral("question");
    request.confirm_text = refund_text;
    request.cancel_text = plain_text;
    request.danger = true;
    switch (prompts().message(this, request)) {
        case StandardButton::Ok:
            return true;
        case StandardButton::No:
            return false;
        default:
            return std::nullopt;
    }
}

void OrdersPanel::cancel_order(std::int64_t order_id) {
    const backend::KioskOrderOut* order = find_order(order_id);
    if (!order) {
        return;
    }
    const QString title = QStringLiteral("Отменить заказ");
    const QString number = QString::number(order_number(*order));
    bool refund = false;
    if (order->refundable) {
        const auto answer = ask_refund(
            *order, title, QStringLiteral("Отменить заказ №%1?").arg(number),
            QStringLiteral("Отменить и вернуть деньги"), QStringLiteral("Только отменить"));
        if (!answer) {
            return;
        }
        refund = *answer;
    } else if (!ask_confirm(this, title,
                            QStringLiteral("Отменить заказ №%1?\nЕго можно будет найти во "
                                           "вкладке «Все».")
                                .arg(number),
                            QStringLiteral("Отменить"), QStringLiteral("Назад"), true)) {
        return;
    }
    write<backend::KioskOrderOut>(
        QStringLiteral("status"),
        [order_id, refund](ApiClient& api) {
            return KioskApi(api).update_kiosk_order_status(order_id, "cancelled", refund);
        },
        [refund](backend::KioskOrderOut) {
            if (refund) {
                app_events().sale_completed();
            }
        },
        QStringLiteral("Не удалось обновить статус:"));
}

void OrdersPanel::delete_order(std::int64_t order_id) {
    const backend::KioskOrderOut* order = find_order(order_id);
    if (!order) {
        return;
    }
    const QString title = QStringLiteral("Удалить заказ");
    const QString text =
        QStringLiteral("Удалить заказ №%1 безвозвратно?").arg(order_number(*order));
    bool refund = false;
    if (order->refundable) {
        const auto answer =
            ask_refund(*order, title, text, QStringLiteral("Удалить и вернуть деньги"),
                       QStringLiteral("Только удалить"));
        if (!answer) {
            return;
        }
        refund = *answer;
    } else if (!ask_confirm(this, title, text, QStringLiteral("Удалить"), QStringLiteral("Отмена"),
                            true)) {
        return;
    }
    write<bool>(
        QStringLiteral("delete"),
        [order_id, refund](ApiClient& api) {
            KioskApi(api).delete_kiosk_order(order_id, refund);
            return true;
        },
        [refund](bool) {
            if (refund) {
                app_events().sale_completed();
            }
        },
        QStringLiteral("Не удалось удалить:"));
}

void OrdersPanel::create_order() {
    // Accounts that fail to load leave the list empty; the dialog still opens and says so.
    call_runner().run<std::vector<backend::AccountOut>>(
        this, QStringLiteral("accounts"),
        {.work = [](ApiClient& api) { return MoneyApi(api).accounts(); },
         .done =
             [this](std::vector<backend::AccountOut> accounts) {
                 open_create_dialog(std::move(accounts));
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, QStringLiteral("Заказ"),
                                        QStringLiteral("Не удалось загрузить данные:\n") + error);
                 open_create_dialog({});
             },
         .busy = {m_new}});
}

void OrdersPanel::open_create_dialog(std::vector<backend::AccountOut> accounts) {
    std::vector<backend::AccountOut> active;
    for (auto& account : accounts) {
        if (account.is_active) {
            active.push_back(std::move(account));
        }
    }
    CreateOrderDialog dialog(orderable_products(product_cache().products()),
                             product_cache().category_records(), active, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    Json payload = dialog.payload();
    // One id per placing: a request resent after a lost answer gets this order back.
    payload["request_id"] =
        "orders:" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // The new order shows under "Активные" once the reload after the write is in.
    m_filter = QStringLiteral("active");
    update_tabs();
    write<backend::KioskOrderOut>(
        QStringLiteral("create"),
        [payload](ApiClient& api) {
            Json body = payload;
            if (const auto shift = ShiftApi(api).current_shift()) {
                body["shift_id"] = shift->id;
            }
            return KioskApi(api).create_kiosk_order(body);
        },
        [this](backend::KioskOrderOut order) {
            app_events().sale_completed();
            AppMessageBox::information(this, kTitle,
                                       QStringLiteral("Заказ №%1 на %2 создан.")
                                           .arg(order_number(order))
                                           .arg(money_text(order.total)));
        },
        QStringLiteral("Не удалось создать заказ:"));
}

template <class T>
void OrdersPanel::write(const QString& key, std::function<T(ApiClient&)> work,
                        std::function<void(T)> done, const QString& failure_line) {
    call_runner().run<T>(this, key,
                         {.work = std::move(work),
                          .done =
                              [this, done = std::move(done)](T value) {
                                  refresh();
                                  m_announcing = true;
                                  emit orders_changed();
                                  app_events().orders_changed();
                                  m_announcing = false;
                                  if (done) {
                                      done(std::move(value));
                                  }
                              },
                          .failed =
                              [this, failure_line](const QString& error) {
                                  AppMessageBox::warning(this, kTitle, failure_line + '\n' + error);
                              },
                          .busy = {m_new, m_refresh, m_cards->host(), m_more}});
}

}  // namespace vendello::app
