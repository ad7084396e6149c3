#include "backend/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vendello::backend {

namespace {

constexpr const char* kTunable = "glibc.malloc.hugetlb=1";
// Set before the restart, so that a program started again never tries a second time.
constexpr const char* kTried = "VENDELLO_HUGE_PAGES_TRIED";

}  // namespace

void restart_with_huge_pages(char** argv) {
    if (std::getenv(kTried) != nullptr) {
        return;
    }
    ::setenv(kTried, "1", 1);
    // "always": every heap already has them; "never": there are none to ask for.
    std::ifstream modes_file("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(modes_file, modes);
    if (modes.find("[madvise]") == std::string::npos) {
        return;
    }
    const char* set = std::getenv("GLIBC_TUNABLES");
    std::string tunables = set != nullptr ? set : "";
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
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    ::execv(program.c_str(), argv);
}

}  // namespace vendello::backend
