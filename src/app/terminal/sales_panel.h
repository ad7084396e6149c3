#pragma once

// The cash desk's product side: tabs of what can be sold, the shift card, the barcode and
// search fields with the category filter, and the grid of tiles. A tile click or a scan asks
// the window to put the product on the receipt; the panel holds no cart.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/api/product_cache.h"
#include "app/pages/page_roles.h"

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShortcut;

namespace vendello::app {

class ElidedLabel;

class CategoryTreeCombo;
class ProductGrid;

class SalesPanel : public TerminalPage {
    Q_OBJECT
public:
    SalesPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void set_shift_open(bool open, const QString& elapsed = QStringLiteral("00:00:00")) override;
    void set_main_pc_line(const QString& line) override;
    // True when the cache knew the code and the product was offered at once. A code it does not
    // know is settled after the cache's reload, off the UI thread: offered then, or refused
    // with a message.
    bool handle_barcode_scan(const QString& code) override;
    // Tasks for sale asked of the server at a time.
    static constexpr int kTaskPageSize = 120;

    void refresh_products(bool reload = true) override;
    void apply_terminal_tabs() override;
    void refresh() override { refresh_products(true); }

    std::optional<Product> find_cached_product(const QString& id) const override;
    void focus_scan_field() override;
    QLineEdit* scan_field() const override { return m_barcode; }
    const QString& active_tab() const { return m_active_tab; }
    void activate_tab(const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shift card beside the tabs while both fit the width, else on a line below them.
    void place_top_row();
    void render(std::vector<const Product*> products);
    void render_entries(std::vector<Product> entries);
    void render_from_cache();
    void load_entries();
    // A page of the tasks for sale; `more` appends the one after those shown.
    void load_task_page(bool more);
    void fill_categories();
    void scan_from_field();
    // The scans of codes the cache did not know, once it has been reloaded (or failed to be).
    void settle_waiting_scans(const std::optional<QString>& reload_error);
    void settle_scan(const QString& code, const std::optional<QString>& reload_error);
    // Puts a found product on the receipt, or says why not; true when offered.
    bool offer_scanned(const Product& found, std::optional<double> weighed);
    // Offers a product with the count typed before it, which is used up by it.
    bool offer(const Product& product, std::optional<double> measured);
    void pick_tile(const QString& id);
    // "5*" typed into the scan or search field becomes the count for the next product.
    void take_typed_multiplier(QLineEdit* field, const QString& text);
    void set_multiplier(std::optional<QString> count);

    QBoxLayout* m_top;
    QFrame* m_tab_bar;
    QHBoxLayout* m_tab_layout;
    QFrame* m_shift_card;
    std::vector<QPushButton*> m_tab_buttons;
    QLabel* m_shift_dot;
    QLabel* m_shift_line;
    ElidedLabel* m_shift_hint;
    // A workstation's link to its main PC and the sales kept for it; hidden while all is sent.
    QLabel* m_main_pc_line;
    QPushButton* m_shift_button;
    QLineEdit* m_barcode;
    QLabel* m_multiplier_badge;
    QShortcut* m_clear_multiplier;
    QLineEdit* m_search;
    CategoryTreeCombo* m_category;
    ProductGrid* m_grid;
    QLabel* m_empty;
    // The finished jobs or dishes on screen; goods and services are shown from the cache.
    std::vector<Product> m_entries;
    // Scanned codes waiting for the product cache's reload, in the order scanned.
    QStringList m_waiting_scans;
    // The count typed before the next product, as typed.
    std::optional<QString> m_multiplier;
    QString m_active_tab = QStringLiteral("products");
    bool m_shift_open = false;
    // The server has tasks for sale after those shown.
    bool m_more_tasks = false;
};

}  // namespace vendello::app
