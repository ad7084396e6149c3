#pragma once

// A back-office page whose content scrolls up and down: the page's own layout holds a frameless
// scroll area, and the content inside it takes the page margins of the back office.

#include <QString>

class QVBoxLayout;
class QWidget;

namespace vendello::app {

struct ScrollingContent {
    QWidget* content;
    QVBoxLayout* layout;
};

ScrollingContent add_scrolling_content(QWidget* page, const QString& content_name, int spacing);

}  // namespace vendello::app
