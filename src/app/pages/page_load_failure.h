#pragma once

// A failed load of a list that comes a page at a time.

#include <QString>

#include <functional>

class QWidget;

namespace vendello::app {

// The call's failure handler: a first page (`more` false) empties the list through `clear`, a
// further one keeps what is shown; either way a warning titled `title` says `failure` and the
// error.
std::function<void(const QString&)> page_load_failure(QWidget* page, const QString& title,
                                                      const QString& failure, bool more,
                                                      std::function<void()> clear);

}  // namespace vendello::app
