#include "backend/process/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vendello::backend {
namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void put_env(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// The variables this test changes, as the test process had them.
class HugePagesEnvironmentTest : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"GLIBC_TUNABLES", "VENDELLO_HUGE_PAGES_TRIED",
                                             "VENDELLO_GLIBC_TUNABLES_BEFORE"};
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            m_saved[i] = env(kNames[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            put_env(kNames[i], m_saved[i]);
        }
    }
    std::optional<std::string> m_saved[3];
};

// The tunables are read once, when a program starts, so setting them here changes nothing in
// this process; and with the marker set the call never starts the program again.
TEST_F(HugePagesEnvironmentTest, TheRestartedProgramGivesItsChildrenTheEnvironmentItWasGiven) {
    struct Case {
        const char* name;
        std::optional<std::string> before;  // GLIBC_TUNABLES when the program was first started
    };
    const Case cases[] = {
        {"no tunables before", std::nullopt},
        {"other tunables before", "glibc.malloc.arena_max=1"},
        {"empty tunables before", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_env("VENDELLO_HUGE_PAGES_TRIED", "restarted");
        put_env("VENDELLO_GLIBC_TUNABLES_BEFORE", c.before);
        put_env("GLIBC_TUNABLES", c.before && !c.before->empty()
                                      ? *c.before + ":glibc.malloc.hugetlb=1"
                                      : "glibc.malloc.hugetlb=1");
        char program[] = "vendello";
        char* argv[] = {program, nullptr};
        restart_with_huge_pages(argv);
        EXPECT_EQ(env("GLIBC_TUNABLES"), c.before);
        EXPECT_EQ(env("VENDELLO_HUGE_PAGES_TRIED"), std::nullopt);
        EXPECT_EQ(env("VENDELLO_GLIBC_TUNABLES_BEFORE"), std::nullopt);
    }
}

TEST_F(HugePagesEnvironmentTest, TheMarkerSetByHandTurnsTheRestartOffAndStays) {
    put_env("VENDELLO_HUGE_PAGES_TRIED", "1");
    put_env("GLIBC_TUNABLES", "glibc.malloc.arena_max=1");
    put_env("VENDELLO_GLIBC_TUNABLES_BEFORE", std::nullopt);
    char program[] = "vendello";
    char* argv[] = {program, nullptr};
    restart_with_huge_pages(argv);
    EXPECT_EQ(env("GLIBC_TUNABLES"), std::optional<std::string>("glibc.malloc.arena_max=1"));
    EXPECT_EQ(env("VENDELLO_HUGE_PAGES_TRIED"), std::optional<std::string>("1"));
}

}  // namespace
}  // namespace vendello::backend
