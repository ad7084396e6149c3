#include "app/ui/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <cmath>
#include <vector>

#include "app/api/app_events.h"
#include "app/api/settings_model.h"
#include "app/ui/popup_palette.h"
#include "app/ui/stylesheet.h"

namespace vendello::app {

namespace {

struct Subscription {
    QPointer<QObject> owner;
    // Qt clears the QPointer before it emits destroyed, so entries are matched by this raw
    // address, which is compared but never dereferenced.
    const QObject* key;
    ThemeListener listener;
};

struct ThemeState {
    bool dark = false;
    std::vector<Subscription> listeners;
    PopupFilter* popup_filter = nullptr;
};

ThemeState& state() {
    static ThemeState s;
    return s;
}

QString pick(const char* light, const char* dark) {
    return QLatin1String(state().dark ? dark : light);
}

}  // namespace

bool is_dark() {
    return state().dark;
}

QString ink() {
    return pick("#1E2330", "#E8EAED");
}

QString muted() {
    return pick("#9CA3AF", "#9AA3B5");
}

QString panel() {
    return pick("#FFFFFF", "#171A22");
}

QString soft() {
    return pick("#F3F4F8", "#1C2030");
}

QString border() {
    return pick("#E8EAF2", "#2C3140");
}

QColor themed(const char* light, const char* dark) {
    return QColor(QLatin1String(state().dark ? dark : light));
}

QColor dark_soft(const QColor& accent) {
    // The share of the accent that makes #2A2440 of the dark purple over the dark panel.
    constexpr double kShare = 0.16;
    const QColor dark_panel(0x17, 0x1A, 0x22);
    const auto mix = [](int under, int over) {
        return static_cast<int>(std::lround(under + (over - under) * kShare));
    };
    return {mix(dark_panel.red(), accent.red()), mix(dark_panel.green(), accent.green()),
            mix(dark_panel.blue(), accent.blue())};
}

// In the light theme, weight "600" and size "13px" give "color: #1E2330; background: transparent;
// font-weight: 600; font-size: 13px;". The closing semicolon lets a caller append more
// declarations.
QString ink_style(const std::optional<QString>& weight, const std::optional<QString>& size) {
    QString style = QStringLiteral("color: %1; background: transparent").arg(ink());
    if (weight) {
        style += QStringLiteral("; font-weight: %1").arg(*weight);
    }
    if (size) {
        style += QStringLiteral("; font-size: %1").arg(*size);
    }
    return style + ';';
}

QString muted_style(const std::optional<QString>& size) {
    QString style = QStringLiteral("color: %1; background: transparent").arg(muted());
    if (size) {
        style += QStringLiteral("; font-size: %1").arg(*size);
    }
    return style + ';';
}

void subscribe(QObject* owner, ThemeListener listener) {
    auto& listeners = state().listeners;
    // A null owner is a key like any other: one ownerless listener fits, and it stays until
    // unsubscribe(nullptr).
    for (const Subscription& s : listeners) {
        if (s.key == owner) {
            return;
        }
    }
    listeners.push_back({owner, owner, std::move(listener)});
    if (owner) {
        QObject::connect(owner, &QObject::destroyed, [owner] { unsubscribe(owner); });
    }
}

void unsubscribe(QObject* owner) {
    auto& listeners = state().listeners;
    std::erase_if(listeners, [owner](const Subscription& s) { return s.key == owner; });
}

void apply_stylesheet() {
    // The cast also gives null for a QCoreApplication without widgets, which has nothing to style.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        return;
    }
    try {
        ThemeState& s = state();
        // Installed once and kept; a filter per theme switch would pile up on the application.
        if (!s.popup_filter) {
            s.popup_filter = new PopupFilter(app);
            app->installEventFilter(s.popup_filter);
        }
        QApplication::setPalette(popup_palette(s.dark));
        app->setStyleSheet(build_stylesheet(s.dark));
        for (QWidget* widget : QApplication::allWidgets()) {
            if (qobject_cast<QComboBox*>(widget) || qobject_cast<QDateEdit*>(widget)) {
                paint_popup_widget(widget);
            }
        }
    } catch (...) {
        // Styling never stops the program.
    }
}

void set_dark(bool enabled, bool persist, bool notify) {
    state().dark = enabled;
    apply_stylesheet();
    if (persist) {
        // Off the UI thread. A workstation may not store settings: the theme still applies
        // until exit, and the failure is not worth a message.
        settings_model().write("dark_theme", enabled ? "1" : "0");
    }
    if (notify) {
        // A copy: a listener may subscribe or unsubscribe while we walk.
        const std::vector<Subscription> listeners = state().listeners;
        for (const Subscription& s : listeners) {
            if (s.key && !s.owner) {
                continue;
            }
            try {
                s.listener(enabled);
            } catch (...) {
                // One failing screen does not keep the others from the new theme.
            }
        }
        emit app_events().theme_changed(enabled);
    }
}

bool load_from_settings() {
    const bool dark = settings_model().value("dark_theme") == "1";
    set_dark(dark, false, true);
    return dark;
}

bool toggle() {
    set_dark(!state().dark, true, true);
    return state().dark;
}

}  // namespace vendello::app
