/*
 * Turns limits and rights of a process into real write failures. Inject is called inside the body
 * given to InChild, because nothing here undoes it; ReadOnlyDirectory is set up before that, in
 * the parent, and outlives the child. The body's text returns through a pipe.
 */
#include "fault.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "support/in_child.h"

namespace failure {

namespace {

// The trees of the whole test program lie in a directory of mode 0755 under /tmp.
class ReachableTrees : public ::testing::Environment {
  public:
    void SetUp() override { dir_.emplace(); }
    void TearDown() override { dir_.reset(); }

  private:
    // Optional, so the directory is made in SetUp and not during static initialization.
    std::optional<testsupport::ReachableTempDir> dir_;
};

[[maybe_unused]] ::testing::Environment* const kReachableTrees =
    ::testing::AddGlobalTestEnvironment(new ReachableTrees);

}  // namespace

ReadOnlyDirectory::ReadOnlyDirectory(const fs::path& root, fs::path dir)
    : dir_(std::move(dir)), control_(root.string() + ".control") {
    // A sibling of root ("/tmp/t" gives "/tmp/t.control"), so snapshots of root don't list it.
    fs::create_directory(control_);
    testsupport::HandToOrdinaryUser(control_);
    testsupport::HandToOrdinaryUser(root);
    // 0555 denies writing to the owner too, which the ordinary user may now be.
    chmod(dir_.c_str(), 0555);
    whyNot_ = testsupport::WhyNoReadOnlyFault(control_, dir_);
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    chmod(dir_.c_str(), 0755);
    std::error_code ec;
    fs::remove_all(control_, ec);
}

bool Inject(Fault fault, rlim_t room) {
    switch (fault) {
        case Fault::kDiskFillsUp:
            testsupport::LimitFileSize(room);
            return true;
        case Fault::kDiskFull:
            // room is ignored here: even the first byte is refused.
            testsupport::LimitFileSize(0);
            return true;
        case Fault::kReadOnly:
            return testsupport::BecomeOrdinaryUser();
        case Fault::kNone:
            return true;
    }
    return false;
}

std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const int status = testsupport::ExitStatusInChild([&] {
        close(fds[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            // A body that throws "no fault" yields "exception: no fault", with status 0.
            text = std::string("exception: ") + e.what();
        }
        // Within the pipe's buffer: the parent reads only after the child has ended.
        text.resize(std::min<std::size_t>(text.size(), 4000));
        // The file-size limit doesn't apply to pipes, so the text gets out even under a limit of
        // 0.
        const bool sent =
            write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fds[1]);
        return sent ? 0 : 1;
    });
    // While the parent holds this end open, the read loop below would never see end of file.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    if (status != 0) return "the child ended with status " + std::to_string(status) + ": " + text;
    return text;
}

}  // namespace failure
