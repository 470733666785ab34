#pragma once
// A fresh empty folder for one test, removed with everything in it when the test ends. Every
// test program makes its own (they run side by side), named skidline-<what>-XXXXXX.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace skidline::testing {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& what = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("skidline-" + what + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch folder at " << pattern;
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Tests may have taken away permissions; give them back so everything can go.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace skidline::testing
