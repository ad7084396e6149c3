// vendello-server: the main PC's API without a window.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "backend/config/network_config.h"
#include "backend/config/storage.h"
#include "backend/http/api_server.h"
#include "backend/process/huge_pages.h"

namespace {

void usage() {
    std::cerr << "usage: vendello-server [--port N]\n";
}

}  // namespace

// Returns 0 after a signalled stop or --help, 1 when the PC is in client mode or start-up throws,
// and 2 for bad arguments, which end the run before ensure_database().
int main(int argc, char** argv) {
    using namespace vendello::backend;
    restart_with_huge_pages(argv);
    limit_allocator_arenas();
    std::optional<int> port;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A --port with nothing after it fails this test and falls through to the usage text and
        // code 2.
        if (arg == "--port" && i + 1 < argc) {
            try {
                std::size_t used = 0;
                const int value = std::stoi(argv[++i], &used);
                // std::stoi stops at the first character it can't use, so "80x" gives 80 with used
                // at 2 against a length of 3 and is refused. Text without a number makes stoi
                // throw, and the same catch handles it.
                if (used != std::strlen(argv[i]) || value < 1 || value > 65535) {
                    throw std::out_of_range("port");
                }
                port = value;
            } catch (const std::exception&) {
                std::cerr << "Порт должен быть от 1 до 65535\n";
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // Signals are taken by sigwait below; block them before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so SIGINT and SIGTERM stay pending for sigwait instead of
    // ending the process inside a server thread.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        if (is_client_mode()) {
            std::cerr << "Это рабочее место (режим клиента): база и API работают на главном ПК.\n";
            return 1;
        }
        ensure_database();
        if (is_server_mode()) {
            ensure_server_api_token();
        }
        ApiServer server;
        const std::string url = server.start_api_server(std::nullopt, port);
        std::cout << "Vendello API: " << url << " (" << network_mode_label() << ", база "
                  << db_path().string() << ")" << std::endl;

        int received = 0;
        // The main thread sleeps here while the server's threads answer; either signal leads to an
        // orderly stop.
        sigwait(&signals, &received);
        server.stop_api_server();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "Не удалось запустить локальную базу/API:\n" << e.what() << std::endl;
        return 1;
    }
}
