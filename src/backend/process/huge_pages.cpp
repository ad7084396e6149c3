#include "backend/process/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace vendello::backend {

namespace {

constexpr const char* kTunable = "glibc.malloc.hugetlb=1";
// Set before the restart, so that a program started again never tries a second time; set by
// hand, it keeps the program from restarting at all (under a debugger, say).
constexpr const char* kTried = "VENDELLO_HUGE_PAGES_TRIED";
// kTried's value when this function restarted the program, and where the tunables it found
// wait, so that the restarted program can give its children the environment it was given.
constexpr const char* kRestarted = "restarted";
constexpr const char* kTunablesBefore = "VENDELLO_GLIBC_TUNABLES_BEFORE";

// The allocator read its tunables when the program started; the children it starts (a print
// job, a voice) must not take huge pages from it.
void restore_environment() {
    if (const char* before = std::getenv(kTunablesBefore)) {
        ::setenv("GLIBC_TUNABLES", before, 1);
        ::unsetenv(kTunablesBefore);
    } else {
        ::unsetenv("GLIBC_TUNABLES");
    }
    ::unsetenv(kTried);
}

}  // namespace

void restart_with_huge_pages(char** argv) {
    if (const char* tried = std::getenv(kTried)) {
        if (std::string(tried) == kRestarted) {
            restore_environment();
        }
        return;
    }
    // "always": every heap already has them; "never": there are none to ask for.
    std::ifstream modes_file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(modes_file, modes);
    if (modes.find("[madvise]") == std::string::npos) {
        return;
    }
    const char* set = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> before =
        set != nullptr ? std::optional<std::string>(set) : std::nullopt;
    std::string tunables = before.value_or("");
    if (tunables.find("glibc.malloc.hugetlb") != std::string::npos) {
        return;
    }
    tunables = tunables.empty() ? kTunable : tunables + ":" + kTunable;
    // Started by its own path, so that the process keeps its name ("vendello", not "exe").
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return;
    }
    if (before) {
        ::setenv(kTunablesBefore, before->c_str(), 1);
    }
    ::setenv(kTried, kRestarted, 1);
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    ::execv(program.c_str(), argv);
    // Still here: the restart failed and this program runs on as it was started.
    ::unsetenv(kTunablesBefore);
    ::unsetenv(kTried);
    if (before) {
        ::setenv("GLIBC_TUNABLES", before->c_str(), 1);
    } else {
        ::unsetenv("GLIBC_TUNABLES");
    }
}

}  // namespace vendello::backend
