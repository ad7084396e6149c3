// vendello: the desktop sales terminal. Start-up brings the data side up (the local database and
// API, or the main PC's API on a workstation), runs the access gate and opens the main window;
// when the window's event loop ends the data side goes down again.

#include "app/startup/desktop_start.h"
#include "backend/process/huge_pages.h"

int main(int argc, char** argv) {
    vendello::backend::restart_with_huge_pages(argv);
    return vendello::app::run_desktop(argc, argv);
}
