/*
 * Creates a uniquely named directory under the system's temporary path on construction and deletes
 * it with all its contents on destruction, so the object must outlive every use of the paths it
 * hands out.
 */
#pragma once
// A fresh temporary directory for one test, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace model::testing {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "modeltest.XXXXXX").string();
        // mkdtemp overwrites the six X in place, so it needs this writable string, and root_ takes
        // the final name only after success.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~TempDir() {
        // With an error code, remove_all reports failure here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }
    void Write(const std::string& rel, const std::string& content) const {
        std::ofstream(root_ / rel, std::ios::binary) << content;
    }
    // The names in the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(root_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path root_;
};

}  // namespace model::testing
