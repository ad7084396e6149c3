#pragma once

#include "app/pages/page.h"

namespace vendello::app {

// A page for a section that has no content yet: its title and a demo notice.
class PlaceholderPanel : public Page {
    Q_OBJECT
public:
    PlaceholderPanel(const QString& key, const QString& title, QWidget* parent = nullptr);
};

}  // namespace vendello::app
