/*
 * Checks making, listing, pruning and restoring backups on small real files. The fixture makes a
 * fresh folder the working directory, so relative paths such as "Backups" resolve inside it and
 * vanish with it. That folder is a member, so it is in place before SetUp writes the data files
 * and outlasts the test body.
 */
#include "undo/backups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    // The mask drops the file type and leaves the permission bits.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

class Backups : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("save");
        Write("Accnt.IDT", "accounts");
        Write("Checks.IDT", "checks");
        Write("save/Checks.IDT", "saved checks");
    }
    // The working directory while the test runs.
    testsupport::ScratchWorkingFolder folder_{"pennant-backups"};
};

TEST_F(Backups, ABackupCopiesTheDataSetsPrivatelyAndRestoresThemWhole) {
    // An empty string means success, even though Payees has no file to copy. The data set in the
    // subfolder is stored flat, with % in place of the backslash, so it cannot collide with the
    // other Checks.
    ASSERT_EQ(undo::MakeBackup("2026-12-22 101500", "New Check Master", {"Accnt", "Checks", "save\\Checks", "Payees"}),
              "");
    const fs::path backup = "Backups/2026-12-22 101500 New Check Master";
    EXPECT_EQ(Mode("Backups"), 0700u);
    EXPECT_EQ(Mode(backup), 0700u);
    EXPECT_EQ(Read(backup / "Checks.IDT"), "checks");
    EXPECT_EQ(Read(backup / "save%Checks.IDT"), "saved checks");
    EXPECT_EQ(Mode(backup / "Accnt.IDT"), 0600u);
    EXPECT_FALSE(fs::exists(backup / "Payees.IDT"));  // there was none
    EXPECT_TRUE(undo::BackedUpOn("2026-12-22"));
    EXPECT_FALSE(undo::BackedUpOn("2026-12-23"));

    Write("Checks.IDT", "replaced");
    Write("save/Checks.IDT", "replaced too");
    ASSERT_EQ(undo::RestoreBackup("2026-12-22 101500 New Check Master"), "");
    EXPECT_EQ(Read("Checks.IDT"), "checks");
    EXPECT_EQ(Read("save/Checks.IDT"), "saved checks");
    EXPECT_EQ(Read("Accnt.IDT"), "accounts");
    EXPECT_FALSE(fs::exists("Checks.IDT.restore"));
    EXPECT_EQ(undo::RestoreBackup("no such backup"), "Backups/no such backup: no backup there");
}

TEST_F(Backups, OnlyTheNewestThirtyAreKept) {
    for (int n = 0; n < undo::kBackupsKept + 3; ++n) {
        char stamp[32];
        // The stamps run from 01 to 33. The last are no real dates but still sort as text, so the
        // three oldest go and 04 is the oldest left. The names below have to change with
        // kBackupsKept.
        std::snprintf(stamp, sizeof stamp, "2026-12-%02d 090000", n + 1);
        ASSERT_EQ(undo::MakeBackup(stamp, "Daily", {"Accnt"}), "");
    }
    const auto kept = undo::ListBackups();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(undo::kBackupsKept));
    EXPECT_EQ(kept.front(), "2026-12-33 090000 Daily");
    EXPECT_EQ(kept.back(), "2026-12-04 090000 Daily");
}

TEST_F(Backups, ABackupThatCannotBeMadeSaysWhyAndLeavesNothing) {
    // A plain file under this name stops the folder from being made, even for root, whom
    // permission bits would not stop.
    Write("Backups", "a file where the folder belongs");
    const std::string why = undo::MakeBackup("2026-12-22 101500", "Reorganize", {"Checks"});
    EXPECT_NE(why, "");
    EXPECT_EQ(Read("Backups"), "a file where the folder belongs");
    EXPECT_EQ(Read("Checks.IDT"), "checks");
}

}  // namespace
