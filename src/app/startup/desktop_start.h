#pragma once

// The desktop program from launch to the end of its event loop: window system, splash, data
// side, theme, access gate, main window. The entry point runs it as it is; the desktop bench
// runs the same road with its own hooks (no hook opens a way past the gate in the program).

#include <functional>
#include <memory>

#include "app/startup/data_side.h"

class QWidget;

namespace vendello::app {

class AuthGateSteps;

struct DesktopStartHooks {
    DataSideOptions data;
    // Called once the data side is up (the product cache's first load is out).
    std::function<void()> data_side_up;
    // The steps of the access gate; the real dialogs when absent.
    std::function<std::unique_ptr<AuthGateSteps>(DataSide&)> gate_steps;
    // Called once the main window is shown, before the event loop runs.
    std::function<void(QWidget& window)> window_shown;
};

// Names, language, style, fonts, stylesheet and window icon of the running application.
void prepare_application();

// Returns the process's exit code.
int run_desktop(int argc, char** argv, const DesktopStartHooks& hooks = {});

}  // namespace vendello::app
