#include "app/shell/sidebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "app/api/app_events.h"
#include "app/api/settings_model.h"
#include "app/settings/tab_list.h"
#include "app/shell/nav_table.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

namespace {

const QString kDefaultUser = QStringLiteral("Администратор");

// The organisation's settings are not offered on a workstation; allowed when the check fails.
bool settings_allowed() {
    try {
        return backend::can_access_app_settings();
    } catch (const std::exception&) {
        return true;
    }
}

QString nav_text(const QString& title) {
    // The leading blanks leave a gap between the icon and the title.
    return QStringLiteral("  ") + title;
}

// "navTerminal", "navSettings", …: one name per entry, so each button can be found by itself.
QString nav_object_name(const QString& key) {
    return QStringLiteral("nav") + key.left(1).toUpper() + key.mid(1);
}

}  // namespace

Sidebar::Sidebar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("sidebar"));
    set_style_class(this, "sidebar");
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    setFixedWidth(kCollapsedWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header_layout = new QHBoxLayout();
    m_header_layout->setSpacing(10);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("brandLogo"));
    reload_logo();
    m_brand = new QLabel(QStringLiteral("Vendello"), this);
    m_brand->setObjectName(QStringLiteral("brandTitle"));
    set_style_class(m_brand, "brandTitle");
    m_brand->setFont(font_head(17, QFont::Bold));
    m_header_layout->addWidget(m_logo);
    m_header_layout->addWidget(m_brand);
    m_header_layout->addStretch(1);
    outer->addLayout(m_header_layout);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("sidebarBody"));
    body->setAttribute(Qt::WA_TranslucentBackground, true);
    // By name: a bare rule would reach every entry inside and hide its hover and active looks.
    body->setStyleSheet(QStringLiteral("QWidget#sidebarBody { background: transparent; }"));
    m_body_layout = new QVBoxLayout(body);
    m_body_layout->setSpacing(1);
    for (const NavSection& section : nav_sections()) {
        auto* label = new QLabel(QString::fromUtf8(section.heading), body);
        label->setObjectName(QStringLiteral("navSection%1").arg(m_section_labels.size() + 1));
        set_style_class(label, "sectionLabel");
        label->setFont(font_body(10, QFont::Medium));
        // The heading's width never widens the collapsed rail.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_body_layout->addWidget(label);
        m_section_labels.append(label);
        QStringList keys;
        for (const NavEntry& entry : section.entries) {
            const QString key = QLatin1String(entry.key);
            keys.append(key);
            m_body_layout->addWidget(make_nav_button(key, QString::fromUtf8(entry.title)));
        }
        m_section_keys.append(keys);
    }
    m_body_layout->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    set_style_class(footer, "sidebarFooter");
    auto* footer_layout = new QVBoxLayout(footer);
    footer_layout->setContentsMargins(0, 6, 0, 8);
    footer_layout->setSpacing(4);
    m_settings_row = new QHBoxLayout();
    m_settings_row->addWidget(
        make_nav_button(QLatin1String(kSettingsKey), QString::fromUtf8(kSettingsTitle)));
    footer_layout->addLayout(m_settings_row);
    // Narrow enough for the collapsed rail; the tooltip says what the number counts.
    m_kept_sales = new QPushButton(footer);
    m_kept_sales->setObjectName(QStringLiteral("keptSalesBtn"));
    set_style_class(m_kept_sales, "dangerBtn");
    m_kept_sales->setAccessibleName(QStringLiteral("Продажи, не переданные на главный ПК"));
    m_kept_sales->setCursor(Qt::PointingHandCursor);
    m_kept_sales->hide();
    connect(m_kept_sales, &QPushButton::clicked, this, &Sidebar::kept_sales_clicked);
    footer_layout->addWidget(m_kept_sales, 0, Qt::AlignHCenter);
    // Both buttons side by side inside the collapsed width, at the same place in both states.
    auto* row = new QHBoxLayout();
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(4);
    m_logout = new QToolButton(footer);
    m_logout->setObjectName(QStringLiteral("sidebarLogout"));
    set_style_class(m_logout, "sidebarLogout");
    m_logout->setIcon(QIcon(icon_logout()));
    m_logout->setIconSize(QSize(18, 18));
    m_logout->setToolTip(QStringLiteral("Выйти"));
    name_by_text(m_logout);
    m_logout->setFixedSize(28, 28);
    m_logout->setCursor(Qt::PointingHandCursor);
    m_admin = new QLabel(kDefaultUser, footer);
    m_admin->setObjectName(QStringLiteral("adminName"));
    set_style_class(m_admin, "adminName");
    m_admin->setFont(font_body(13, QFont::Medium));
    m_theme = new QToolButton(footer);
    m_theme->setObjectName(QStringLiteral("sidebarTheme"));
    set_style_class(m_theme, "sidebarTheme");
    m_theme->setIconSize(QSize(18, 18));
    m_theme->setFixedSize(28, 28);
    m_theme->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_logout);
    row->addWidget(m_theme);
    row->addSpacing(4);
    row->addWidget(m_admin, 1);
    footer_layout->addLayout(row);
    outer->addWidget(footer);

    connect(m_theme, &QToolButton::clicked, this, [] { toggle(); });
    subscribe(this, [this](bool) {
        reload_logo();
        refresh_theme_button();
    });

    m_expand_timer = new QTimer(this);
    m_expand_timer->setSingleShot(true);
    m_expand_timer->setInterval(kExpandDelayMs);
    connect(m_expand_timer, &QTimer::timeout, this, &Sidebar::expand);

    m_collapse_timer = new QTimer(this);
    m_collapse_timer->setSingleShot(true);
    m_collapse_timer->setInterval(kCollapseDelayMs);
    connect(m_collapse_timer, &QTimer::timeout, this, &Sidebar::collapse);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setFixedWidth(value.toInt());
        sync_overlay_geometry();
    });

    // The name and the tabs follow the settings screen at once, and any other reload of them.
    connect(&app_events(), &AppEvents::settings_changed, this, [this](const QString& key) {
        if (key.isEmpty() || key == QLatin1String("sidebar_tabs") ||
            key == QLatin1String("profile_name")) {
            apply_settings();
        }
    });
    connect(&settings_model(), &SettingsModel::settings_reloaded, this, &Sidebar::apply_settings);

    refresh_theme_button();
    apply_settings();
    refresh_icons();
}

// Creates a button and registers it under its key, enabled by default. The object is owned by the
// widget tree; the hash only points to it. A key must be unique, since a second insert would
// replace the first button in m_buttons and leave it out of every later pass.
QPushButton* Sidebar::make_nav_button(const QString& key, const QString& title) {
    auto* button = new QPushButton(nav_text(title), this);
    button->setObjectName(nav_object_name(key));
    set_style_class(button, key == QLatin1String(kSettingsKey) ? "navSettings" : "navItem");
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    button->setFont(font_body(14, QFont::Medium));
    button->setFixedHeight(kNavItemHeight);
    // Lets eventFilter see the pointer entering this button.
    button->installEventFilter(this);
    button->setProperty("active", key == m_active ? "true" : "false");
    connect(button, &QPushButton::clicked, this, [this, key] { set_active(key); });
    m_buttons.insert(key, button);
    m_titles.insert(key, title);
    m_enabled.insert(key, true);
    return button;
}

void Sidebar::show_kept_sales(int count) {
    m_kept_sales->setText(QStringLiteral("⚠ %1").arg(count));
    m_kept_sales->setToolTip(QStringLiteral("Не переданы на главный ПК: %1").arg(count));
    m_kept_sales->setVisible(count > 0);
}

QString Sidebar::user_name() const {
    return m_admin->text();
}

void Sidebar::apply_settings() {
    const auto& settings = settings_model().values();
    const auto name = settings.find("profile_name");
    m_admin->setText(name != settings.end() && !QString::fromStdString(name->second).isEmpty()
                         ? QString::fromStdString(name->second)
                         : kDefaultUser);

    for (const TabEntry& entry : load_sidebar_tabs()) {
        m_titles[entry.key] = entry.title;
        m_enabled[entry.key] = entry.enabled;
    }

    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const bool visible = it.key() == QLatin1String(kSettingsKey) ? settings_allowed()
                                                                     : m_enabled.value(it.key());
        it.value()->setVisible(visible);
    }
    apply_look();
}

// Brings margins, headings, texts and tooltips in line with m_expanded, so callers set that flag
// first. It leaves the width alone; animate_to changes that.
void Sidebar::apply_look() {
    setProperty("collapsed", m_expanded ? "false" : "true");
    // Qt does not re-evaluate style sheet rules when a property changes, so the new "collapsed"
    // value shows only after a repolish.
    repolish(this);
    // Only the side margins change: the centred icon of a collapsed entry and the left-aligned
    // icon of an expanded one then sit at the same x, and nothing moves up or down.
    const int side = m_expanded ? 10 : 8;
    m_header_layout->setContentsMargins(18, 12, m_expanded ? 16 : 18, 6);
    m_body_layout->setContentsMargins(side, 0, side, 4);
    m_settings_row->setContentsMargins(side, 0, side, 0);
    m_brand->setVisible(m_expanded);
    m_admin->setVisible(m_expanded);
    m_theme->setVisible(true);
    refresh_theme_button();

    for (int i = 0; i < m_section_labels.size(); ++i) {
        // A section with no enabled entry loses its heading in both states and gives up the space.
        // With one enabled entry, the heading is hidden only while collapsed and its height is
        // retained.
        bool any_enabled = false;
        for (const QString& key : m_section_keys[i]) {
            any_enabled = any_enabled || m_enabled.value(key);
        }
        // A collapsed heading keeps its height, so the entries below it stay in place.
        QSizePolicy policy = m_section_labels[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(any_enabled);
        m_section_labels[i]->setSizePolicy(policy);
        m_section_labels[i]->setVisible(m_expanded && any_enabled);
    }
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const QString title = it.key() == QLatin1String(kSettingsKey)
                                  ? QString::fromUtf8(kSettingsTitle)
                                  : m_titles.value(it.key());
        QPushButton* button = it.value();
        // Text and tooltip take turns: expanded, the title is the text and the tooltip is empty,
        // which also keeps eventFilter from showing one.
        button->setText(m_expanded ? nav_text(title) : QString());
        button->setToolTip(m_expanded ? QString() : title);
        // Collapsed, the button shows only its icon: the title is still what it is called.
        button->setAccessibleName(title);
        set_state_property(button, "collapsed", !m_expanded);
    }
}

// Shared by clicks and by callers in code. An unknown, disabled or disallowed key returns early,
// leaving the highlight as it was and emitting nothing. Choosing the entry that is already active
// emits navigated again.
void Sidebar::set_active(const QString& key) {
    // Asked again at each call rather than inferred from the button's visibility, since code can
    // call this without a click. The settings flag in m_enabled stays true, so the next test would
    // not stop it.
    if (key == QLatin1String(kSettingsKey) && !settings_allowed()) {
        return;
    }
    if (!m_buttons.contains(key) || !m_enabled.value(key)) {
        return;
    }
    // Stored before the signal, so a receiver that reads active_key() gets the new key.
    m_active = key;
    refresh_icons();
    emit navigated(key);
}

// Goes over all the buttons, so the previously active one loses its highlight in the same pass
// that marks the new one.
void Sidebar::refresh_icons() {
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const bool active = it.key() == m_active;
        it.value()->setIcon(QIcon(nav_icon(it.key())(active)));
        set_state_property(it.value(), "active", active);
    }
}

void Sidebar::refresh_theme_button() {
    const bool dark = is_dark();
    // Icon and tooltip describe the theme a click leads to, not the current one: a sun while dark,
    // a moon while light.
    m_theme->setIcon(QIcon(dark ? icon_sun() : icon_moon()));
    m_theme->setToolTip(dark ? QStringLiteral("Светлая тема") : QStringLiteral("Тёмная тема"));
    name_by_text(m_theme);
}

void Sidebar::reload_logo() {
    const QPixmap logo = icon_logo(36);
    m_logo->setPixmap(logo);
    // The label is fixed to the size of the pixmap, so the size must be set again with each
    // reload.
    m_logo->setFixedSize(logo.size());
}

// No layout is relied on to place the rail, so its height has to be synced when the parent is
// resized. Without a parent the geometry stays as it is.
void Sidebar::sync_overlay_geometry() {
    if (QWidget* host = parentWidget()) {
        setGeometry(0, 0, width(), host->height());
    }
    // Siblings created or raised later would otherwise cover the rail.
    raise();
}

void Sidebar::expand() {
    if (m_expanded) {
        return;
    }
    // expand() is public and may run while the hover delay is still pending; stopping the timer
    // drops the timeout that is no longer needed.
    m_expand_timer->stop();
    m_expanded = true;
    // The labels now say what the tooltip said.
    QToolTip::hideText();
    // The labels are in place before the width grows, so the animation uncovers them.
    apply_look();
    animate_to(kExpandedWidth);
}

void Sidebar::collapse() {
    if (!m_expanded) {
        return;
    }
    m_expanded = false;
    // The labels go at once and the rail narrows afterwards with icons only.
    apply_look();
    animate_to(kCollapsedWidth);
}

void Sidebar::animate_to(int width) {
    m_animation->stop();
    // Starts from the width of the moment, not from a fixed end. If the pointer leaves when the
    // rail is 150 pixels wide, it runs from 150 to 68 without a jump, still over the full
    // duration.
    m_animation->setStartValue(this->width());
    m_animation->setEndValue(width);
    raise();
    m_animation->start();
}

void Sidebar::enterEvent(QEnterEvent* event) {
    // Coming back within the collapse delay keeps the rail open. The expand timer starts only when
    // collapsed, as an open rail has nothing to wait for.
    m_collapse_timer->stop();
    if (!m_expanded) {
        m_expand_timer->start();
    }
    QFrame::enterEvent(event);
}

void Sidebar::leaveEvent(QEvent* event) {
    // A pointer that merely crosses the rail in less than the expand delay never opens it.
    m_expand_timer->stop();
    if (m_expanded) {
        m_collapse_timer->start();
    }
    QFrame::leaveEvent(event);
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && !m_expanded) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && !button->toolTip().isEmpty()) {
            // Placed at the button's right edge, halfway down, in global coordinates as showText
            // expects. Passing the button ties the tooltip to it.
            QToolTip::showText(button->mapToGlobal(QPoint(button->width(), button->height() / 2)),
                               button->toolTip(), button);
        }
    }
    // The event is passed on, not consumed, so the button still gets its Enter event and its hover
    // look.
    return QFrame::eventFilter(watched, event);
}

}  // namespace vendello::app
