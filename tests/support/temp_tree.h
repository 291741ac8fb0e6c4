#pragma once
// A fresh temporary directory per test, removed afterwards, with the host's current
// directory restored; small helpers to fill and inspect it.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The names in a directory, sorted (hidden ones included).
inline std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempTree {
  public:
    TempTree() : cwd_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "volinktest.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path operator/(const std::string& rel) const { return root_ / rel; }

    std::filesystem::path Dir(const std::string& rel) const {
        std::filesystem::create_directories(root_ / rel);
        return root_ / rel;
    }
    // Writes a file, making its directories; the content is taken byte for byte.
    std::filesystem::path File(const std::string& rel, const std::string& content = "") const {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << content;
        return root_ / rel;
    }
    std::vector<std::string> Entries(const std::string& rel = "") const {
        return testsupport::Entries(root_ / rel);
    }

  private:
    std::filesystem::path cwd_, root_;
};

}  // namespace testsupport
