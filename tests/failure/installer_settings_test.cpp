// The installer's TAVGROUP.INI under a disk that fills up, a full disk and a read-only
// install directory: "Access to 'TAVGROUP.INI' denied.", no installation claimed, the old
// file byte for byte, no temporary file, and no file at all where there was none.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fault.h"
#include "volnkins/installer_rig.h"

namespace failure {
namespace {

using Names = std::vector<std::string>;

// Installing into the source directory copies nothing: only the settings are written.
constexpr const char* kInstallHere = "\\SRC\r\ry ";

std::string Outcome(volnkins::testing::Scene& scene) {
    if (!scene.Run(kInstallHere)) return "the keys ran out";
    const std::string t = scene.Transcript();
    std::string text;
    if (t.find("Access to 'TAVGROUP.INI' denied.") != std::string::npos) text += "denied; ";
    for (const char* result : {"VOLINK was NOT installed.", "VOLINK was installed to '\\SRC'."})
        if (t.find(result) != std::string::npos) text += result;
    return text;
}

TEST(InstallerSettings, AFailingWriteKeepsTheOldFile) {
    const std::string old = "C:\\OLD\r\nC:\\OLD\r\n";
    for (bool existed : {true, false}) {
        for (Fault fault : kFaults) {
            SCOPED_TRACE(std::string(FaultName(fault)) + (existed ? ", old file" : ", new file"));
            testsupport::TempTree tree;
            volnkins::testing::Scene scene(tree.Root());
            if (existed) scene.File("c/SRC/TAVGROUP.INI", old);
            scene.Files();
            std::optional<ReadOnlyDirectory> locked;
            if (fault == Fault::kReadOnly) {
                locked.emplace(tree.Root(), scene / "c/SRC");
                if (!locked->WhyNot().empty())
                    GTEST_SKIP() << "no read-only directory: " << locked->WhyNot();
            }
            const auto before = Snapshot(tree.Root());
            // The new settings take 12 bytes.
            EXPECT_EQ(InChild([&] {
                          if (!Inject(fault, 6)) return std::string("no fault");
                          return Outcome(scene);
                      }),
                      "denied; VOLINK was NOT installed.");
            locked.reset();
            EXPECT_EQ(Changes(before, Snapshot(tree.Root())), Names{});
            EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
        }
    }
}

TEST(InstallerSettings, CopiesThatFailOnAFullDiskLeaveNoHalfCopiedProgram) {
    // Into a new directory: doscmd copies each program through a temporary file, and the
    // disk takes 8 of the 14 bytes of each.
    for (rlim_t room : {0, 8}) {
        SCOPED_TRACE(room);
        testsupport::TempTree tree;
        volnkins::testing::Scene scene(tree.Root());
        scene.Files();
        const char* said[] = {"Failed to copy file VOLINK\n", "Failed to copy file VO2TAV\n",
                              "VOLINK was NOT installed."};
        // The messages of the transcript that were looked for, in this order.
        EXPECT_EQ(InChild([&] {
                      if (!Inject(Fault::kDiskFillsUp, room)) return std::string("no fault");
                      if (!scene.Run("C:\\INST\r\ryy ")) return std::string("the keys ran out");
                      std::string found;
                      for (const char* s : said)
                          if (scene.Transcript().find(s) != std::string::npos) found += s;
                      return found;
                  }),
                  std::string(said[0]) + said[1] + said[2]);
        EXPECT_EQ(testsupport::Entries(scene / "c/INST"), Names{});
        EXPECT_EQ(HiddenFiles(tree.Root()), Names{});
    }
}

TEST(InstallerSettings, WithoutAFaultTheSameInstallationWritesThem) {
    // The check above would hold for an installer that never writes.
    testsupport::TempTree tree;
    volnkins::testing::Scene scene(tree.Root());
    scene.File("c/SRC/TAVGROUP.INI", "C:\\OLD\r\nC:\\OLD\r\n");
    EXPECT_EQ(Outcome(scene), "VOLINK was installed to '\\SRC'.");
    EXPECT_EQ(testsupport::Slurp(scene / "c/SRC/TAVGROUP.INI"), "\\SRC\r\n\\SRC\r\n");
}

}  // namespace
}  // namespace failure
