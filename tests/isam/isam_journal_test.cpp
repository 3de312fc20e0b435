// The journal: the calls up to a SyncISAM are one message, which stands or
// falls whole. A child process is killed at every write of a message (and
// half way through each) and at every write of the recovery that follows;
// every outcome is the data sets as they were before the message or as they
// are after it. (Power cuts: isam_power_cut_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "isam/file_seam.h"
#include "isam_test_support.h"
#include "support/fault_seam.h"

using namespace isamtest;
using testsupport::FaultySeam;
using testsupport::InChild;
using testsupport::Killed;
using testsupport::KillingSeam;
using testsupport::SeamInPlace;

namespace {

namespace fs = std::filesystem;

// ---- the fixture and the message -------------------------------------------------

// "Checks" two stores short of growing its file, and "Other".
void MakeFixture(const ScratchFolder& folder) {
    std::vector<int> numbers;
    for (int n = 1; n <= 65; ++n) numbers.push_back(n);
    MakeChecks(folder.Name("Checks"), numbers);
    MakeChecks(folder.Name("Other"), {1, 2});
}

// In a child: a failed call ends it with a status the parent reports.
void Must(int16_t status) {
    if (status != ISAM_OK) _exit(3);
}

void Modify(IsamFile* f, int number, const char* memo) {
    Record r{};
    const std::string key = Number(Check(number, ""));
    Must(ReadISAM(f, 1, key.c_str(), r.data()));
    std::snprintf(r.data() + 83, 31, "%s", memo);
    Must(ModifyISAM(f, r.data()));
}

void Store(IsamFile* f, int number, const char* memo) {
    Record r = Check(number, "P1", memo);
    Must(StoreISAM(f, r.data()));
}

void Delete(IsamFile* f, int number) {
    Record r = Check(number, "");
    Must(DeleteISAM(f, r.data()));
}

// One message over both data sets: stores that make Checks grow, a slot
// rewritten twice, deletes, and a rewrite and a delete of records the message
// itself stored.
void RunMessage(IsamFile* checks, IsamFile* other) {
    Store(checks, 100, "s100");
    Modify(checks, 2, "first");
    Store(other, 50, "s50");
    Modify(checks, 2, "second");
    Delete(checks, 3);
    Store(checks, 101, "s101");
    Store(checks, 102, "s102");  // the file grows
    Modify(checks, 101, "m101");
    Delete(checks, 100);
    Modify(other, 1, "o1");
    Delete(other, 2);
}

struct Files {
    std::vector<unsigned char> checks, other;
    bool operator==(const Files&) const = default;
};

Files ReadFiles(const ScratchFolder& folder) {
    return {ReadFileBytes(folder.Name("Checks") + ".IDT"), ReadFileBytes(folder.Name("Other") + ".IDT")};
}

// What both data sets hold, read through the library (which recovers first).
std::string BothContents(const ScratchFolder& folder) {
    std::string out;
    for (const char* stem : {"Checks", "Other"}) {
        IsamFile f{};
        const int16_t status = OpenISAM(&f, folder.Name(stem).c_str());
        if (status != ISAM_OK) return "open " + std::string(stem) + ": " + std::to_string(status);
        out += Contents(&f) + "\n";
        CloseISAM(&f);
    }
    return out;
}

// Journals no running process holds: left behind.
int JournalFiles(const ScratchFolder& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() != ".JNL") continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        n += fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) close(fd);
    }
    return n;
}

// ---- children and seams ---------------------------------------------------------

// The message run in this process on a fresh fixture: the files before and
// after it, and how many writes and cuts its calls and its SyncISAM make.
struct Reference {
    Files before, after;
    int callChanges = 0, allChanges = 0;
};

Reference RunReference(const ScratchFolder& folder) {
    Reference r;
    MakeFixture(folder);
    r.before = ReadFiles(folder);
    KillingSeam counter;
    IsamFile checks{}, other{};
    {
        SeamInPlace inPlace(&counter);
        EXPECT_EQ(OpenISAM(&checks, folder.Name("Checks").c_str()), ISAM_OK);
        EXPECT_EQ(OpenISAM(&other, folder.Name("Other").c_str()), ISAM_OK);
        RunMessage(&checks, &other);
        r.callChanges = counter.changes;
        EXPECT_EQ(SyncISAM(), ISAM_OK);
        r.allChanges = counter.changes;
    }
    r.after = ReadFiles(folder);
    CloseISAM(&checks);
    CloseISAM(&other);
    EXPECT_EQ(ReadFiles(folder), r.after);
    return r;
}

// ---- kills --------------------------------------------------------------------------

TEST(IsamJournal, AKillAtAnyWriteLeavesTheMessageWholeOrNotAtAll) {
    ScratchFolder folder;
    const Reference ref = RunReference(folder);
    ASSERT_NE(ref.before, ref.after);
    const std::string after = BothContents(folder);
    MakeFixture(folder);
    const std::string before = BothContents(folder);
    // The calls write only what lies behind the end slot (the file grows) and
    // the journal's room; SyncISAM writes the sealed frame, then the slots.
    const int frame = ref.callChanges + 1;
    ASSERT_GT(ref.allChanges, frame + 1);
    // Past the last one the child is not killed: it ends once SyncISAM returned.
    for (int at = 1; at <= ref.allChanges + 1; ++at)
        for (bool half : {false, true}) {
            SCOPED_TRACE("write " + std::to_string(at) + (half ? ", half of it" : ""));
            MakeFixture(folder);
            const int status = InChild([&] {
                KillingSeam seam;
                seam.killAt = at;
                seam.half = half;
                SeamInPlace inPlace(&seam);
                IsamFile checks{}, other{};
                Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
                Must(OpenISAM(&other, folder.Name("Other").c_str()));
                RunMessage(&checks, &other);
                Must(SyncISAM());
            });
            ASSERT_EQ(Killed(status), at <= ref.allChanges) << status;
            const std::string contents = BothContents(folder);  // recovers
            EXPECT_EQ(contents, at <= frame ? before : after);
            EXPECT_EQ(JournalFiles(folder), 0);
            EXPECT_EQ(BothContents(folder), contents);  // and stays so
        }
}

// A child that runs the message and is killed at its first write to a data
// file: the sealed frame is on the disk, the data files are not written.
int LeaveSealedMessage(const ScratchFolder& folder, int firstDataWrite) {
    MakeFixture(folder);
    return InChild([&] {
        KillingSeam seam;
        seam.killAt = firstDataWrite;
        SeamInPlace inPlace(&seam);
        IsamFile checks{}, other{};
        Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
        Must(OpenISAM(&other, folder.Name("Other").c_str()));
        RunMessage(&checks, &other);
        Must(SyncISAM());
    });
}

TEST(IsamJournal, ARecoveryCutShortByAnotherKillIsDoneAgain) {
    ScratchFolder folder;
    const Reference ref = RunReference(folder);
    const std::string after = BothContents(folder);
    const int firstDataWrite = ref.callChanges + 2;
    // How many writes the recovery makes.
    ASSERT_TRUE(Killed(LeaveSealedMessage(folder, firstDataWrite)));
    KillingSeam counter;
    {
        SeamInPlace inPlace(&counter);
        IsamFile f{};
        ASSERT_EQ(OpenISAM(&f, folder.Name("Checks").c_str()), ISAM_OK);
        CloseISAM(&f);
    }
    ASSERT_EQ(BothContents(folder), after);
    ASSERT_GT(counter.changes, 5);
    for (int at = 1; at <= counter.changes; ++at)
        for (bool half : {false, true}) {
            SCOPED_TRACE("recovery write " + std::to_string(at) + (half ? ", half of it" : ""));
            ASSERT_TRUE(Killed(LeaveSealedMessage(folder, firstDataWrite)));
            const int status = InChild([&] {
                KillingSeam seam;
                seam.killAt = at;
                seam.half = half;
                SeamInPlace inPlace(&seam);
                IsamFile f{};
                OpenISAM(&f, folder.Name("Other").c_str());
            });
            ASSERT_TRUE(Killed(status)) << status;
            EXPECT_EQ(BothContents(folder), after);
            EXPECT_EQ(JournalFiles(folder), 0);
        }
}

// ---- faults, then a kill -------------------------------------------------------

// A seam that fails the N-th write (a cut counts as one) or sync with EIO.
FaultySeam WriteOrSyncFaults() {
    FaultySeam seam;
    seam.truncatesAreWrites = true;
    return seam;
}

// RunMessage's calls, each allowed to fail cleanly.
void TryMessage(IsamFile* checks, IsamFile* other) {
    auto store = [](IsamFile* f, int n) {
        Record r = Check(n, "P1", "s");
        return StoreISAM(f, r.data());
    };
    auto modify = [](IsamFile* f, int n, const char* memo) {
        Record r{};
        const std::string key = Number(Check(n, ""));
        if (const int16_t s = ReadISAM(f, 1, key.c_str(), r.data())) return s;
        std::snprintf(r.data() + 83, 31, "%s", memo);
        return ModifyISAM(f, r.data());
    };
    auto remove = [](IsamFile* f, int n) {
        Record r = Check(n, "");
        return DeleteISAM(f, r.data());
    };
    for (const int16_t s :
         {store(checks, 100), modify(checks, 2, "first"), store(other, 50), modify(checks, 2, "second"),
          remove(checks, 3), store(checks, 101), store(checks, 102), modify(checks, 101, "m101"), remove(other, 2)})
        if (s != ISAM_OK && s != ISAM_IO_ERROR && s != ISAM_NOT_FOUND) _exit(3);
}

TEST(IsamJournal, AFaultAnywhereInAMessageLeavesItWholeForTheKillAfterIt) {
    ScratchFolder folder;
    FaultySeam counter = WriteOrSyncFaults();
    {
        MakeFixture(folder);
        SeamInPlace inPlace(&counter);
        IsamFile checks{}, other{};
        ASSERT_EQ(OpenISAM(&checks, folder.Name("Checks").c_str()), ISAM_OK);
        ASSERT_EQ(OpenISAM(&other, folder.Name("Other").c_str()), ISAM_OK);
        TryMessage(&checks, &other);
        ASSERT_EQ(SyncISAM(), ISAM_OK);
        CloseISAM(&checks);
        CloseISAM(&other);
    }
    for (const bool sync : {false, true})
        for (int at = 1; at <= (sync ? counter.syncs : counter.writes); ++at) {
            SCOPED_TRACE((sync ? "sync " : "write ") + std::to_string(at));
            MakeFixture(folder);
            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            const int status = InChild([&] {
                FaultySeam seam = WriteOrSyncFaults();
                (sync ? seam.failSyncAt : seam.failWriteAt) = at;
                SeamInPlace inPlace(&seam);
                IsamFile checks{}, other{};
                Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
                Must(OpenISAM(&other, folder.Name("Other").c_str()));
                TryMessage(&checks, &other);
                const int16_t ended = SyncISAM();
                if (ended != ISAM_OK && ended != ISAM_IO_ERROR) _exit(3);
                // What the program was told it has: after a kill it is there.
                const std::string seen = Contents(&checks) + "\n" + Contents(&other) + "\n";
                if (write(pipeFds[1], seen.data(), seen.size()) != static_cast<ssize_t>(seen.size())) _exit(4);
                kill(getpid(), SIGKILL);
            });
            close(pipeFds[1]);
            std::string seen;
            char buffer[4096];
            for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
                seen.append(buffer, static_cast<std::size_t>(n));
            close(pipeFds[0]);
            ASSERT_TRUE(Killed(status)) << status;
            EXPECT_EQ(BothContents(folder), seen);
            EXPECT_EQ(JournalFiles(folder), 0);
        }
}

// ---- other processes, moved and replaced files ------------------------------------

TEST(IsamJournal, EachProcessHasItsOwnJournalAndOnlyALeftOneIsRecovered) {
    ScratchFolder folder;
    MakeFixture(folder);
    const Files before = ReadFiles(folder);
    // A child that changes Other and waits, its message open, until told.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t waiting = fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0) {
        IsamFile other{};
        Must(OpenISAM(&other, folder.Name("Other").c_str()));
        Modify(&other, 1, "kept");
        Store(&other, 70, "kept");
        if (write(ready[1], "o", 1) != 1) _exit(4);
        char c;
        if (read(go[0], &c, 1) != 1) _exit(4);
        Must(SyncISAM());
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Another child changes Checks in the same folder and is killed.
    const int status = InChild([&] {
        IsamFile checks{};
        Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
        Modify(&checks, 1, "lost");
        Store(&checks, 80, "lost");
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(Killed(status));
    EXPECT_EQ(JournalFiles(folder), 1);  // the killed one's; the running one's is held
    // Opening Checks recovers the killed one's journal and leaves the running
    // one's alone.
    IsamFile checks{};
    ASSERT_EQ(OpenISAM(&checks, folder.Name("Checks").c_str()), ISAM_OK);
    CloseISAM(&checks);
    EXPECT_EQ(ReadFiles(folder).checks, before.checks);
    EXPECT_EQ(JournalFiles(folder), 0);
    EXPECT_TRUE(fs::exists(folder.path() + "/ISAM0.JNL") || fs::exists(folder.path() + "/ISAM1.JNL"));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int waited = 0;
    waitpid(waiting, &waited, 0);
    ASSERT_TRUE(WIFEXITED(waited) && WEXITSTATUS(waited) == 0) << waited;
    IsamFile other{};
    ASSERT_EQ(OpenISAM(&other, folder.Name("Other").c_str()), ISAM_OK);
    EXPECT_EQ(Contents(&other), "0001 0002 0070 | 0001 0070 0002 | kept m2 kept");
    CloseISAM(&other);
}

// Opens and closes data set STEM by its bare name from inside FOLDER, as the
// program opens them; its contents, or the open's status.
std::string ContentsByBareName(const std::string& folder, const char* stem) {
    const fs::path was = fs::current_path();
    fs::current_path(folder);
    IsamFile f{};
    const int16_t status = OpenISAM(&f, stem);
    std::string out = status == ISAM_OK ? Contents(&f) : "open: " + std::to_string(status);
    if (status == ISAM_OK) CloseISAM(&f);
    fs::current_path(was);
    return out;
}

TEST(IsamJournal, AMovedOrCopiedFolderRecoversItselfAndOnlyItself) {
    ScratchFolder folder;
    const Reference ref = RunReference(folder);
    const std::string afterChecks = ContentsByBareName(folder.path(), "Checks");
    const std::string afterOther = ContentsByBareName(folder.path(), "Other");
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "moved");
        ScratchFolder original;
        ASSERT_TRUE(Killed(LeaveSealedMessage(original, ref.callChanges + 2)));
        const Files killed = ReadFiles(original);
        const std::string other = original.path() + "/other";
        fs::create_directory(other);
        for (const auto& entry : fs::directory_iterator(original.path()))
            if (entry.path() != other) {
                if (copy)
                    fs::copy_file(entry.path(), fs::path(other) / entry.path().filename());
                else
                    fs::rename(entry.path(), fs::path(other) / entry.path().filename());
            }
        EXPECT_EQ(ContentsByBareName(other, "Checks"), afterChecks);
        EXPECT_EQ(ContentsByBareName(other, "Other"), afterOther);
        if (copy) {
            // The original is left as it was, and recovers on its own.
            EXPECT_EQ(ReadFiles(original), killed);
            EXPECT_EQ(ContentsByBareName(original.path(), "Checks"), afterChecks);
            EXPECT_EQ(ContentsByBareName(original.path(), "Other"), afterOther);
        }
        EXPECT_EQ(JournalFiles(original), 0);
    }
}

TEST(IsamJournal, AMessageEndsAtSyncISAMAndAtTheLastCloseOfADataSetItChanged) {
    struct Case {
        const char* what;
        std::function<void(IsamFile* checks, IsamFile* other)> after;
        bool kept;
    };
    const Case cases[] = {
        {"SyncISAM", [](IsamFile*, IsamFile*) { Must(SyncISAM()); }, true},
        {"the close of the data set changed", [](IsamFile* checks, IsamFile*) { Must(CloseISAM(checks)); }, true},
        {"the close of another data set", [](IsamFile*, IsamFile* other) { Must(CloseISAM(other)); }, false},
        {"a close of one of two opens", [](IsamFile* checks, IsamFile*) { Must(CloseISAM(checks)); }, false},
        {"nothing", [](IsamFile*, IsamFile*) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder, elsewhere;
        MakeFixture(folder);
        MakeChecks(elsewhere.Name("Far"), {1});
        const int status = InChild([&] {
            IsamFile checks{}, other{}, far{};
            Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
            Must(OpenISAM(&other, folder.Name("Other").c_str()));
            Must(OpenISAM(&far, elsewhere.Name("Far").c_str()));
            if (!c.kept) Must(OpenISAM(&checks, folder.Name("Checks").c_str()));  // opened twice
            Store(&checks, 90, "s90");
            struct stat st;
            if (stat((folder.path() + "/ISAM0.JNL").c_str(), &st) != 0 || (st.st_mode & 0777) != 0600) _exit(6);
            Store(&far, 2, "far");
            c.after(&checks, &other);
            kill(getpid(), SIGKILL);
        });
        ASSERT_TRUE(Killed(status)) << status;
        IsamFile checks{};
        ASSERT_EQ(OpenISAM(&checks, folder.Name("Checks").c_str()), ISAM_OK);
        Record r{};
        EXPECT_EQ(ReadISAM(&checks, 1, "0090", r.data()) == ISAM_OK, c.kept);
        CloseISAM(&checks);
        // The message reached into another folder too.
        IsamFile far{};
        ASSERT_EQ(OpenISAM(&far, elsewhere.Name("Far").c_str()), ISAM_OK);
        EXPECT_EQ(Walk(&far, 1), c.kept ? "0001 0002" : "0001");
        CloseISAM(&far);
        EXPECT_EQ(JournalFiles(folder), 0);
    }
}

}  // namespace
