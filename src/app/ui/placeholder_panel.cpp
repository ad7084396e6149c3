/*
 * Fills a page with a heading and a centred notice, both made from the title it is given.
 */
#include "app/ui/placeholder_panel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/ui/fonts.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

PlaceholderPanel::PlaceholderPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    set_style_class(this, "pageRoot");
    // Lets the stylesheet background of the page class be painted on this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(10);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28, QFont::Bold));
    layout->addWidget(heading);

    auto* notice =
        new QLabel(QStringLiteral("Раздел «%1» — демо, скоро будет доступен").arg(title), this);
    notice->setObjectName(QStringLiteral("placeholderNotice"));
    set_style_class(notice, "whEmptyTab");
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    // The stretch gives the notice all height left under the heading, so its centred text sits in
    // the middle of that space.
    layout->addWidget(notice, 1);
}

}  // namespace vendello::app
