#pragma once

// A connected pair of pseudo-terminals made by socat: what is written to one end arrives at the
// other, as from a serial cable. The ends are symlinks with names of the test's choosing, so a
// name can look like a USB-serial device.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>

#include <filesystem>
#include <string>

#include "app/async_calls.h"
#include "app/devices/device_test_support.h"

namespace vendello::test {

class PtyPair {
public:
    PtyPair(const std::filesystem::path& dir, const std::string& device_name,
            const std::string& host_name = "host-end")
        : m_device(dir / device_name), m_host(dir / host_name) {
        const QString socat = required_tool("socat", "socat");
        if (socat.isEmpty()) {
            return;
        }
        m_socat.start(socat, {"pty,raw,echo=0,link=" + QString::fromStdString(m_device.string()),
                              "pty,raw,echo=0,link=" + QString::fromStdString(m_host.string())});
        EXPECT_TRUE(wait_until([this] {
            return std::filesystem::exists(m_device) && std::filesystem::exists(m_host);
        })) << "socat made no pty pair";
        m_host_fd = ::open(m_host.c_str(), O_WRONLY | O_NOCTTY);
        EXPECT_GE(m_host_fd, 0) << "cannot open " << m_host;
    }
    ~PtyPair() { vanish(); }

    // The end a scanner reads.
    QString device() const { return QString::fromStdString(m_device.string()); }

    // Bytes as the scanner sends them.
    void send(const std::string& bytes) {
        ASSERT_EQ(::write(m_host_fd, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    // The cable is pulled: both ends go away.
    void vanish() {
        if (m_host_fd >= 0) {
            ::close(m_host_fd);
            m_host_fd = -1;
        }
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished(5000);
        }
    }

private:
    std::filesystem::path m_device;
    std::filesystem::path m_host;
    QProcess m_socat;
    int m_host_fd = -1;
};

}  // namespace vendello::test
