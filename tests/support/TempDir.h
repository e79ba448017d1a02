// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace testsupport {

// A fresh private folder under the system temp folder, removed with its content.
class TempDir {
public:
    TempDir();
    // The same inside `parent` instead of the system temp folder.
    explicit TempDir(const std::string& parent);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace testsupport
