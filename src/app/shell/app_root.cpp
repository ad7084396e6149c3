/*
 * Passes each resize on to the floating sidebar, which no layout sizes; resizes that arrive before
 * set_overlay are handled by the base class alone.
 */
#include "app/shell/app_root.h"

#include "app/shell/sidebar.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

AppRoot::AppRoot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("root"));
    set_style_class(this, "root");
    setAttribute(Qt::WA_StyledBackground, true);
}

void AppRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_sidebar) {
        m_sidebar->sync_overlay_geometry();
    }
}

}  // namespace vendello::app
