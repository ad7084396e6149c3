#pragma once

#include <QFrame>
#include <QHash>
#include <QStringList>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QTimer;
class QVariantAnimation;

namespace vendello::app {

// The navigation rail: 68 pixels of icons that widen into a 240-pixel labelled menu while the
// mouse rests over it. It floats over the page (the main window reserves only the rail). Every
// item keeps its place in both states, so a click aimed at an icon lands on it even if the rail
// widens meanwhile, and the whole rail fits the window's minimum height without scrolling.
class Sidebar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 68;
    static constexpr int kExpandedWidth = 240;
    // Long enough for a collapsed icon's tooltip to be read before the labels take over.
    static constexpr int kExpandDelayMs = 450;
    static constexpr int kCollapseDelayMs = 160;
    static constexpr int kAnimationMs = 180;
    // Seventeen entries, three headings, the header and the footer fit into 740 pixels.
    static constexpr int kNavItemHeight = 30;

    explicit Sidebar(QWidget* parent = nullptr);

    QToolButton* logout_btn() const { return m_logout; }
    QToolButton* theme_btn() const { return m_theme; }
    QPushButton* button(const QString& key) const { return m_buttons.value(key); }
    QLabel* section_label(int index) const { return m_section_labels.value(index); }
    QString active_key() const { return m_active; }
    QString title(const QString& key) const { return m_titles.value(key); }
    bool entry_enabled(const QString& key) const { return m_enabled.value(key, false); }
    bool is_expanded() const { return m_expanded; }
    QString user_name() const;

    QPushButton* kept_sales_btn() const { return m_kept_sales; }
    // The sales the main PC refused wait in a list; the footer shows how many until it is empty.
    void show_kept_sales(int count);

    // Re-reads `profile_name` and `sidebar_tabs` and applies them.
    void apply_settings();
    // Highlights an entry and reports it; refused for settings on a workstation and for
    // disabled entries.
    void set_active(const QString& key);
    // Its own width by the parent's full height, at the parent's top-left, above the page.
    void sync_overlay_geometry();
    void expand();
    void collapse();

signals:
    void navigated(const QString& key);
    void kept_sales_clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Shows a collapsed entry's tooltip as soon as the pointer is on it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* make_nav_button(const QString& key, const QString& title);
    void apply_look();
    void animate_to(int width);
    void refresh_icons();
    void refresh_theme_button();
    void reload_logo();

    bool m_expanded = false;
    QString m_active = QStringLiteral("terminal");
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, QString> m_titles;
    QHash<QString, bool> m_enabled;
    QList<QLabel*> m_section_labels;
    QList<QStringList> m_section_keys;

    QHBoxLayout* m_header_layout;
    QVBoxLayout* m_body_layout;
    QHBoxLayout* m_settings_row;
    QLabel* m_logo;
    QLabel* m_brand;
    QLabel* m_admin;
    QToolButton* m_logout;
    QToolButton* m_theme;
    QPushButton* m_kept_sales;
    QTimer* m_expand_timer;
    QTimer* m_collapse_timer;
    QVariantAnimation* m_animation;
};

}  // namespace vendello::app
