#include "app/pages/page_change.h"

#include <utility>

#include "app/api/call_runner.h"
#include "app/ui/message_box.h"

namespace vendello::app {

void run_page_change(QWidget* page, const QString& key, const QString& title, PageChange change) {
    call_runner().run<bool>(page, key,
                            {.work =
                                 [work = std::move(change.work)](ApiClient& api) {
                                     work(api);
                                     return true;
                                 },
                             .done = [done = std::move(change.done)](bool) { done(); },
                             .failed =
                                 [page, title, failure = change.failure](const QString& error) {
                                     AppMessageBox::warning(page, title, failure + error);
                                 },
                             .busy = change.busy});
}

}  // namespace vendello::app
