// A workstation's sender as a process of its own: sends what the outbox at ARGV[1] holds to the
// main PC at ARGV[2], so a test can kill it half-way as a power cut would.
#include <cstdio>
#include <string>

#include "app/api/api_client.h"
#include "app/api/outbox_sender.h"
#include "app/api/sale_outbox.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: outbox_drainer OUTBOX URL\n");
        return 2;
    }
    vendello::app::SaleOutbox outbox(argv[1]);
    vendello::app::ApiClient client(std::string(argv[2]), 5, "");
    const vendello::app::DrainOutcome outcome = drain_outbox(outbox, client, 1000000);
    return outcome.unreachable || outcome.refused > 0 ? 1 : 0;
}
