// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DevicePath.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvOverride {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the string
    // literals used below do.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, since setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is removed again rather than set to empty, so later tests
    // see the same environment.
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// VEXLINK_DEVICE is used as it stands, XDG_RUNTIME_DIR gets the device name added, and the
// fallback carries the user id. An empty variable counts as unset.
TEST(DevicePath, FirstSetSourceWins) {
    const std::string fallback = "/tmp/Vexlink0-" + std::to_string(getuid());
    struct Case {
        std::optional<std::string> device, runtime;
        std::string expected;
    } cases[] = {
        {"/x/dev", "/run/user/5", "/x/dev"},
        {std::nullopt, "/run/user/5", "/run/user/5/Vexlink0"},
        {"", "/run/user/5", "/run/user/5/Vexlink0"},
        {std::nullopt, std::nullopt, fallback},
        {std::nullopt, "", fallback},
    };
    for (const Case& c : cases) {
        // Both overrides end with each round of the loop, so no case sees the values of the one
        // before.
        EnvOverride device("VEXLINK_DEVICE", c.device);
        EnvOverride runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(platform::defaultDevicePath(), c.expected);
    }
}
