#pragma once

#include <vector>

namespace vendello::bench {

// Connections held open without a request, as a misbehaving device or a browser tab leaves
// them: a third send half a request head, a third nothing, a third one request and then stay
// idle. All close when this goes.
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
