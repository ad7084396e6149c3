#pragma once

// The customer display of this till: the feed that follows the receipt, and the window on the
// buyer's monitor, which opens again at the next start when it was open (`customer_display_open`)
// and shows the shop's pictures from the settings (`customer_display_pictures`) while idle.

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace vendello::app {

class CashDesk;
class CustomerDisplayFeed;
class CustomerDisplayWindow;

// In this machine's app_config.json: each till has its own buyer's monitor.
inline constexpr const char* kCustomerDisplayOpenKey = "customer_display_open";
bool customer_display_remembered_open();
inline constexpr const char* kCustomerDisplayPicturesKey = "customer_display_pictures";

// The stored pictures' paths, in their order; a value that is not a list of texts reads as none.
QStringList stored_customer_pictures();

class CustomerDisplayController : public QObject {
    Q_OBJECT
public:
    CustomerDisplayController(CashDesk* desk, QObject* parent = nullptr);
    // The window has no parent of its own (it lives on another screen): it goes with this.
    ~CustomerDisplayController() override;

    CustomerDisplayFeed* feed() const { return m_feed; }
    // The open window, or null.
    CustomerDisplayWindow* window() const;

    void toggle();
    void open();
    // The cashier closes it: it stays closed at the next start.
    void close();
    // The program ends: the window goes, the choice stays as it was.
    void shut();

private:
    void restore();
    void window_closed();
    void load_brand();
    void show_pictures();
    void remember(bool open);

    CustomerDisplayFeed* m_feed;
    QPointer<CustomerDisplayWindow> m_window;
    bool m_restored = false;
    bool m_shutting = false;
};

}  // namespace vendello::app
