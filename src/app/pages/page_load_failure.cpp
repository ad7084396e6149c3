#include "app/pages/page_load_failure.h"

#include <utility>

#include "app/ui/message_box.h"

namespace vendello::app {

std::function<void(const QString&)> page_load_failure(QWidget* page, const QString& title,
                                                      const QString& failure, bool more,
                                                      std::function<void()> clear) {
    return [page, title, failure, more, clear = std::move(clear)](const QString& error) {
        if (!more) {
            clear();
        }
        AppMessageBox::warning(page, title, failure + error);
    };
}

}  // namespace vendello::app
