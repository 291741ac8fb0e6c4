/*
 * Gives a test its own directory tree on the host: the constructor makes it, Dir and File fill it
 * by relative path, and the destructor deletes it with all its content.
 */
#pragma once
// A fresh temporary directory per test, and the host's current directory restored after it.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace dos::testing {

class TempTree {
  public:
    TempTree() {
        cwd_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "dostest.XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable buffer.
        char* made = mkdtemp(pattern.data());
        if (!made) throw std::runtime_error("mkdtemp failed");
        root_ = made;
    }
    ~TempTree() {
        // Leaves the tree before deleting it, in case the test changed into it.
        std::filesystem::current_path(cwd_);
        // With an error code remove_all reports a failure here instead of throwing out of the
        // destructor.
        std::error_code ec;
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
    std::filesystem::path File(const std::string& rel, const std::string& content = "") const {
        std::filesystem::create_directories((root_ / rel).parent_path());
        // Binary mode keeps CR LF as given; the temporary stream closes at the end of this
        // statement.
        std::ofstream(root_ / rel, std::ios::binary) << content;
        return root_ / rel;
    }

  private:
    std::filesystem::path root_, cwd_;
};

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace dos::testing
