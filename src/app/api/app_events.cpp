/*
 * Builds the shared events object on first use and keeps it.
 */
#include "app/api/app_events.h"

namespace vendello::app {

AppEvents& AppEvents::instance() {
    static AppEvents events;
    return events;
}

}  // namespace vendello::app
