#include "app/terminal/customer_display.h"

#include "backend/config/storage.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/display_api.h"
#include "app/api/settings_model.h"
#include "app/orders/board_screens.h"
#include "app/terminal/customer_display_feed.h"
#include "app/terminal/customer_display_window.h"

namespace vendello::app {

QStringList stored_customer_pictures() {
    const auto parsed = nlohmann::json::parse(
        SettingsModel::instance().value(kCustomerDisplayPicturesKey, "[]"), nullptr, false);
    QStringList paths;
    if (parsed.is_array()) {
        for (const auto& entry : parsed) {
            if (entry.is_string()) {
                paths.append(QString::fromStdString(entry.get<std::string>()));
            }
        }
    }
    return paths;
}

CustomerDisplayController::CustomerDisplayController(CashDesk* desk, QObject* parent)
    : QObject(parent), m_feed(new CustomerDisplayFeed(desk, this)) {
    SettingsModel& settings = SettingsModel::instance();
    connect(&settings, &SettingsModel::settings_reloaded, this,
            &CustomerDisplayController::restore);
    connect(&app_events(), &AppEvents::settings_changed, this, [this](const QString& key) {
        if (key.isEmpty() || key == QLatin1String(kCustomerDisplayPicturesKey)) {
            show_pictures();
        }
    });
    if (settings.loaded()) {
        restore();
    }
}

CustomerDisplayController::~CustomerDisplayController() {
    m_shutting = true;
    delete m_window.data();
}

CustomerDisplayWindow* CustomerDisplayController::window() const {
    return m_window.data();
}

void CustomerDisplayController::restore() {
    if (m_restored) {
        return;
    }
    m_restored = true;
    if (customer_display_remembered_open()) {
        open();
    }
}

void CustomerDisplayController::toggle() {
    m_window ? close() : open();
}

void CustomerDisplayController::open() {
    m_restored = true;
    if (!m_window) {
        m_window = new CustomerDisplayWindow();
        m_window->setAttribute(Qt::WA_DeleteOnClose, true);
        connect(m_feed, &CustomerDisplayFeed::view_changed, m_window.data(),
                [this] { m_window->set_view(m_feed->view()); });
        connect(m_window.data(), &CustomerDisplayWindow::closed, this,
                &CustomerDisplayController::window_closed);
        m_window->set_view(m_feed->view());
        show_pictures();
        load_brand();
    }
    const QList<DisplayScreen> screens = display_screens();
    const auto index = pick_display_screen(screens, true);
    m_window->show_on_screen(index ? screens[*index] : DisplayScreen{});
    remember(true);
}

void CustomerDisplayController::close() {
    if (m_window) {
        m_window->close();
    }
}

void CustomerDisplayController::shut() {
    m_shutting = true;
    close();
}

void CustomerDisplayController::window_closed() {
    // It deletes itself once the close is handled; from here on it is gone for the till.
    m_window.clear();
    if (!m_shutting) {
        remember(false);
    }
}

void CustomerDisplayController::load_brand() {
    call_runner().run<backend::DisplayOut>(
        this, QStringLiteral("brand"),
        {.work = [till = m_feed->till()](
                     ApiClient& client) { return DisplayApi(client).display(till); },
         .done =
             [this](backend::DisplayOut out) {
                 if (m_window) {
                     m_window->set_brand(QString::fromStdString(out.brand));
                 }
             }});
}

void CustomerDisplayController::show_pictures() {
    if (m_window) {
        m_window->set_pictures(stored_customer_pictures());
    }
}

void CustomerDisplayController::remember(bool open) {
    if (customer_display_remembered_open() == open) {
        return;
    }
    try {
        nlohmann::json config = backend::load_app_config();
        config[kCustomerDisplayOpenKey] = open;
        backend::save_app_config(config);
    } catch (const std::exception&) {
        // Only the next start is concerned: it opens the display as it was before.
    }
}

bool customer_display_remembered_open() {
    const nlohmann::json config = backend::load_app_config();
    const auto it = config.find(kCustomerDisplayOpenKey);
    return it != config.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace vendello::app
