#pragma once

// Shared by the fuzz targets: a private scratch directory for the whole run, and a check
// that turns a broken promise of the code into a crash libFuzzer reports with its input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace vendello::fuzz {

namespace fs = std::filesystem;

// Prints what went wrong and aborts, so the input is saved as a crash.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void expect(bool condition, const std::string& what) {
    if (!condition) {
        fail(what);
    }
}

// A directory of its own in the system's temporary directory, created on first use. libFuzzer
// ends the process without exit handlers, so fuzz/run_fuzzers.sh points TMPDIR at a scratch
// area it removes afterwards.
inline const fs::path& scratch_root() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "vendello-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        return fs::path(pattern);
    }();
    return root;
}

// Replaces a file's content with the given bytes.
inline void write_file(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        fail("cannot write " + file.string());
    }
    if (size > 0 && std::fwrite(data, 1, size, out) != size) {
        fail("short write to " + file.string());
    }
    std::fclose(out);
}

}  // namespace vendello::fuzz
