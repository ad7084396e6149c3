/*
 * Counts holds in dynamic properties on the widgets themselves, so separate guards agree on who
 * came first without a shared table. The first hold saves the enabled flag or cursor and changes
 * the widget; the last release restores what was saved and clears it. Widgets are kept through
 * QPointer, so one destroyed while held is skipped.
 */
#include "app/api/busy_guard.h"

#include <QCursor>

#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

// How many guards hold a widget, and what it was before the first of them.
constexpr const char* kHeldBy = "vendello_busy_holds";
constexpr const char* kWasEnabled = "vendello_busy_was_enabled";
constexpr const char* kHadCursor = "vendello_busy_had_cursor";

// Returns true for the first hold.
bool take(QWidget* widget) {
    const int holds = widget->property(kHeldBy).toInt();
    // Two guards on one button take the count from 0 to 1 to 2, and only the first step reports
    // true.
    widget->setProperty(kHeldBy, holds + 1);
    return holds == 0;
}

// Returns true when the last hold went.
bool release(QWidget* widget) {
    const int holds = widget->property(kHeldBy).toInt() - 1;
    // Setting an invalid QVariant removes a dynamic property.
    widget->setProperty(kHeldBy, holds > 0 ? QVariant(holds) : QVariant());
    return holds <= 0;
}

}  // namespace

BusyGuard::BusyGuard(const QList<QWidget*>& widgets, QWidget* owner) : m_owner(owner) {
    for (QWidget* widget : widgets) {
        if (widget == nullptr) {
            continue;
        }
        m_widgets.append(widget);
        if (take(widget)) {
            widget->setProperty(kWasEnabled, widget->isEnabled());
            widget->setEnabled(false);
        }
    }
    if (owner != nullptr && take(owner)) {
        // An owner without a cursor of its own saves an invalid QVariant, which tells the
        // destructor to unset the cursor instead of pinning one.
        owner->setProperty(kHadCursor, owner->testAttribute(Qt::WA_SetCursor)
                                           ? QVariant::fromValue(owner->cursor())
                                           : QVariant());
        owner->setCursor(Qt::BusyCursor);
        set_state_property(owner, "busy", true);
    }
}

BusyGuard::~BusyGuard() {
    for (const QPointer<QWidget>& widget : m_widgets) {
        if (widget && release(widget)) {
            widget->setEnabled(widget->property(kWasEnabled).toBool());
            widget->setProperty(kWasEnabled, QVariant());
        }
    }
    if (m_owner && release(m_owner)) {
        const QVariant cursor = m_owner->property(kHadCursor);
        if (cursor.isValid()) {
            m_owner->setCursor(cursor.value<QCursor>());
        } else {
            m_owner->unsetCursor();
        }
        m_owner->setProperty(kHadCursor, QVariant());
        set_state_property(m_owner, "busy", false);
    }
}

}  // namespace vendello::app
