#pragma once

#include <vector>

namespace vendello::bench {

// Connections held open without a request, as a misbehaving device or a browser tab leaves
// them: a third send one request and then stay idle (first, while workers are free to hold
// them), the rest half a request head or nothing. All close when this goes.
class HeldConnections {
public:
    HeldConnections(int port, int count);
    ~HeldConnections();
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

private:
    std::vector<int> m_fds;
};

}  // namespace vendello::bench
