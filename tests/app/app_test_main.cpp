// The desktop tests need one QApplication for the whole process; without a display they run on
// Qt's offscreen platform (test discovery included). API calls run on the calling thread unless
// a test asks for the worker threads. A request made on the UI thread outside a call runner's
// work fails the test that made it, so that no screen waits on the server.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/api/api_client.h"
#include "app/api/call_runner.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    vendello::app::call_runner().set_synchronous(true);
    vendello::app::set_ui_thread_call_hook([](const std::string& request) {
        ADD_FAILURE() << "API call on the UI thread outside a call runner's work: " << request;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
