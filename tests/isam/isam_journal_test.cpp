// The journal: the calls up to a SyncISAM are one message, which stands or
// falls whole. A child process is killed at every write of a message (and
// half way through each), at every write of the recovery that follows, and
// the disk loses what was not synced; every outcome is the data sets as they
// were before the message or as they are after it.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "isam/file_seam.h"
#include "isam_test_support.h"

using namespace isamtest;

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
    Store(checks, 102, "s102");   // the file grows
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

int JournalFiles(const ScratchFolder& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        n += entry.path().extension() == ".JNL";
    return n;
}

// ---- children and seams ---------------------------------------------------------

// Runs BODY in a child process; its wait status.
int InChild(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Counts the writes and cuts (the calls that change a file) and kills the
// process at the KILLAT-th: before it, or once half of its bytes are written.
class KillingSeam : public isam::PosixFileSeam {
public:
    int killAt = 0;
    bool half = false;
    int changes = 0;

    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override {
        if (++changes == killAt) {
            if (half && size > 1) PosixFileSeam::Pwrite(fd, buffer, size / 2, offset);
            kill(getpid(), SIGKILL);
        }
        return PosixFileSeam::Pwrite(fd, buffer, size, offset);
    }
    int Ftruncate(int fd, int64_t length) override {
        if (++changes == killAt) kill(getpid(), SIGKILL);
        return PosixFileSeam::Ftruncate(fd, length);
    }
};

class SeamInPlace {
public:
    explicit SeamInPlace(isam::FileSeam* seam) { isam::SetFileSeam(seam); }
    ~SeamInPlace() { isam::SetFileSeam(nullptr); }
};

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
    ASSERT_GT(ref.callChanges, 11);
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
            const std::string contents = BothContents(folder);   // recovers
            const Files files = ReadFiles(folder);
            if (at < ref.allChanges || (at == ref.allChanges && !half)) {
                // The emptied journal's header, the last write, was not written.
                EXPECT_EQ(files, ref.before);
            } else if (at == ref.allChanges) {
                EXPECT_TRUE(files == ref.before || files == ref.after);
            } else {
                EXPECT_EQ(files, ref.after);
            }
            EXPECT_EQ(JournalFiles(folder), 0);
            EXPECT_EQ(BothContents(folder), contents);   // and stays so
        }
}

TEST(IsamJournal, ARecoveryCutShortByAnotherKillIsDoneAgain) {
    ScratchFolder folder;
    const Reference ref = RunReference(folder);
    // A child leaves the message unfinished.
    auto leaveMessage = [&] {
        MakeFixture(folder);
        return InChild([&] {
            IsamFile checks{}, other{};
            Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
            Must(OpenISAM(&other, folder.Name("Other").c_str()));
            RunMessage(&checks, &other);
            kill(getpid(), SIGKILL);
        });
    };
    // How many writes and cuts the recovery makes.
    ASSERT_TRUE(Killed(leaveMessage()));
    KillingSeam counter;
    {
        SeamInPlace inPlace(&counter);
        IsamFile f{};
        ASSERT_EQ(OpenISAM(&f, folder.Name("Checks").c_str()), ISAM_OK);
        CloseISAM(&f);
    }
    ASSERT_EQ(ReadFiles(folder), ref.before);
    ASSERT_GT(counter.changes, 5);
    for (int at = 1; at <= counter.changes; ++at)
        for (bool half : {false, true}) {
            SCOPED_TRACE("recovery write " + std::to_string(at) + (half ? ", half of it" : ""));
            ASSERT_TRUE(Killed(leaveMessage()));
            const int status = InChild([&] {
                KillingSeam seam;
                seam.killAt = at;
                seam.half = half;
                SeamInPlace inPlace(&seam);
                IsamFile f{};
                OpenISAM(&f, folder.Name("Other").c_str());
            });
            ASSERT_TRUE(Killed(status)) << status;
            EXPECT_EQ(BothContents(folder).find("open "), std::string::npos);
            EXPECT_EQ(ReadFiles(folder), ref.before);
            EXPECT_EQ(JournalFiles(folder), 0);
        }
}

// ---- faults, then a kill -------------------------------------------------------

// Fails the N-th write (or cut) or sync with EIO.
class FailingSeam : public isam::PosixFileSeam {
public:
    int failWriteAt = 0, failSyncAt = 0;
    int writes = 0, syncs = 0;
    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override {
        return ++writes == failWriteAt ? -EIO : PosixFileSeam::Pwrite(fd, buffer, size, offset);
    }
    int Ftruncate(int fd, int64_t length) override {
        return ++writes == failWriteAt ? -EIO : PosixFileSeam::Ftruncate(fd, length);
    }
    int Fdatasync(int fd) override { return ++syncs == failSyncAt ? -EIO : PosixFileSeam::Fdatasync(fd); }
};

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
    for (const int16_t s : {store(checks, 100), modify(checks, 2, "first"), store(other, 50),
                            modify(checks, 2, "second"), remove(checks, 3), store(checks, 101), store(checks, 102),
                            modify(checks, 101, "m101"), remove(other, 2)})
        if (s != ISAM_OK && s != ISAM_IO_ERROR && s != ISAM_NOT_FOUND) _exit(3);
}

TEST(IsamJournal, AFaultAnywhereInAMessageLeavesItWholeForTheKillAfterIt) {
    ScratchFolder folder;
    FailingSeam counter;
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
                FailingSeam seam;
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
            for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
            close(pipeFds[0]);
            ASSERT_TRUE(Killed(status)) << status;
            EXPECT_EQ(BothContents(folder), seen);
            EXPECT_EQ(JournalFiles(folder), 0);
        }
}

// ---- a power failure ------------------------------------------------------------

// The disk as a power failure leaves it: for every file what its last
// fdatasync brought there, plus any of the writes and cuts made since (each
// kept or lost on its own). The files are kept in this process as they stand
// at the disk; at the CRASHAT-th write, cut or sync the real files are made
// what the disk would hold, journals are marked as written before a restart
// of the system, and the process ends.
class PowerFailingSeam : public isam::PosixFileSeam {
public:
    struct Phase {
        int ended = 0;            // messages whose SyncISAM returned
        bool inMessage = false;   // a message has begun
        int writesInMessage = 0;  // writes and cuts made by it so far
        bool journalSynced = false;   // its journal was synced
    };

    PowerFailingSeam(const std::string& folder, int crashAt, unsigned variant, int report)
        : folder_(folder), crashAt_(crashAt), random_(variant), report_(report) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            struct stat st;
            if (::stat(entry.path().c_str(), &st) == 0) files_[st.st_ino] = {entry.path(), ReadFileBytes(entry.path()), {}};
        }
        // The files the process has open already.
        for (int fd = 0; fd < 256; ++fd) {
            struct stat st;
            if (::fstat(fd, &st) == 0 && files_.count(st.st_ino)) fds_[fd] = st.st_ino;
        }
    }

    void BeginMessage() {
        phase_.inMessage = true;
        phase_.writesInMessage = 0;
        phase_.journalSynced = false;
    }
    void EndMessage() {
        phase_.inMessage = false;
        ++phase_.ended;
    }

    int Open(const char* path, int flags, unsigned mode) override {
        const int fd = PosixFileSeam::Open(path, flags, mode);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            fds_[fd] = st.st_ino;
            if (!files_.count(st.st_ino)) files_[st.st_ino] = {path, {}, {}};   // new: nothing on the disk yet
        }
        return fd;
    }
    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override {
        Tick();
        const auto* b = static_cast<const unsigned char*>(buffer);
        Pending(fd).push_back({false, offset, std::vector<unsigned char>(b, b + size)});
        ++phase_.writesInMessage;
        return PosixFileSeam::Pwrite(fd, buffer, size, offset);
    }
    int Ftruncate(int fd, int64_t length) override {
        Tick();
        Pending(fd).push_back({true, length, {}});
        ++phase_.writesInMessage;
        return PosixFileSeam::Ftruncate(fd, length);
    }
    int Fdatasync(int fd) override {
        Tick();
        File& file = files_[fds_[fd]];
        for (const Op& op : file.pending) Apply(op, file.durable);
        file.pending.clear();
        if (file.path.extension() == ".JNL" && phase_.inMessage) phase_.journalSynced = true;
        return PosixFileSeam::Fdatasync(fd);
    }

private:
    struct Op {
        bool cut;
        int64_t at;
        std::vector<unsigned char> bytes;
    };
    struct File {
        fs::path path;
        std::vector<unsigned char> durable;
        std::vector<Op> pending;
    };

    static void Apply(const Op& op, std::vector<unsigned char>& bytes) {
        if (op.cut) {
            bytes.resize(static_cast<std::size_t>(op.at));
            return;
        }
        const std::size_t end = static_cast<std::size_t>(op.at) + op.bytes.size();
        if (bytes.size() < end) bytes.resize(end);
        std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + op.at);
    }
    std::vector<Op>& Pending(int fd) { return files_[fds_[fd]].pending; }

    void Tick() {
        if (++calls_ != crashAt_) return;
        for (auto& [inode, file] : files_) {
            std::vector<unsigned char> disk = file.durable;
            for (const Op& op : file.pending)
                if (random_() % 2) Apply(op, disk);
            if (file.path.extension() == ".JNL" && disk.size() >= 32)
                for (int i = 16; i < 32; ++i) disk[i] ^= 0xFF;   // another run of the system
            if (fs::exists(file.path)) WriteFileBytes(file.path, disk);
        }
        if (write(report_, &phase_, sizeof phase_) != sizeof phase_) _exit(4);
        _exit(0);
    }

    fs::path folder_;
    int crashAt_;
    std::mt19937 random_;
    int report_;
    int calls_ = 0;
    Phase phase_;
    std::map<ino_t, File> files_;
    std::map<int, ino_t> fds_;
};

// Messages of one change and of several, over both data sets.
const std::vector<std::function<void(IsamFile*, IsamFile*)>> kMessages = {
    [](IsamFile* checks, IsamFile*) { Store(checks, 200, "s200"); },
    [](IsamFile* checks, IsamFile* other) {
        Modify(checks, 2, "two");
        Store(other, 60, "s60");
        Delete(checks, 4);
    },
    [](IsamFile* checks, IsamFile* other) {
        Modify(other, 1, "one");
        Modify(checks, 5, "five");
        Store(checks, 201, "s201");   // the file grows
    },
    [](IsamFile* checks, IsamFile*) { Delete(checks, 6); },
};

TEST(IsamJournal, APowerFailureKeepsEveryEndedMessageAndTheOneBeingSyncedWholeOrNotAtAll) {
    ScratchFolder folder;
    // What the data sets hold after 0, 1, ... messages.
    std::vector<std::string> states;
    MakeFixture(folder);
    {
        IsamFile checks{}, other{};
        ASSERT_EQ(OpenISAM(&checks, folder.Name("Checks").c_str()), ISAM_OK);
        ASSERT_EQ(OpenISAM(&other, folder.Name("Other").c_str()), ISAM_OK);
        Modify(&checks, 1, "warm");
        Modify(&other, 1, "warm");
        ASSERT_EQ(SyncISAM(), ISAM_OK);
        states.push_back(Contents(&checks) + "\n" + Contents(&other) + "\n");
        for (const auto& message : kMessages) {
            message(&checks, &other);
            ASSERT_EQ(SyncISAM(), ISAM_OK);
            states.push_back(Contents(&checks) + "\n" + Contents(&other) + "\n");
        }
        CloseISAM(&checks);
        CloseISAM(&other);
    }
    int checked = 0, unchecked = 0;
    for (int crashAt = 1;; ++crashAt) {
        bool crashed = false;
        for (unsigned variant = 1; variant <= 4; ++variant) {
            SCOPED_TRACE("crash at call " + std::to_string(crashAt) + ", disk " + std::to_string(variant));
            MakeFixture(folder);
            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            const int status = InChild([&] {
                close(pipeFds[0]);
                IsamFile checks{}, other{};
                Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
                Must(OpenISAM(&other, folder.Name("Other").c_str()));
                // A message of two changes first: the journal is made and on
                // the disk, emptied, before the disk starts to forget.
                Modify(&checks, 1, "warm");
                Modify(&other, 1, "warm");
                Must(SyncISAM());
                PowerFailingSeam seam(folder.path(), crashAt, variant, pipeFds[1]);
                SeamInPlace inPlace(&seam);
                for (const auto& message : kMessages) {
                    seam.BeginMessage();
                    message(&checks, &other);
                    Must(SyncISAM());
                    seam.EndMessage();
                }
                _exit(5);   // never crashed
            });
            close(pipeFds[1]);
            PowerFailingSeam::Phase phase;
            const bool reported = read(pipeFds[0], &phase, sizeof phase) == sizeof phase;
            close(pipeFds[0]);
            if (!reported) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << status;
                break;
            }
            crashed = true;
            const std::string now = BothContents(folder);
            const auto k = static_cast<std::size_t>(phase.ended);   // kMessages[k] was running
            const bool oneChange = k == 0 || k == 3;
            if (!phase.inMessage || phase.writesInMessage == 0) {
                EXPECT_EQ(now, states[k]);
                ++checked;
            } else if (oneChange || phase.journalSynced) {
                EXPECT_TRUE(now == states[k] || now == states[k + 1]) << now;
                ++checked;
            } else {
                // Before its journal was synced a message may be there in
                // part; the data sets open all the same.
                EXPECT_EQ(now.find("open "), std::string::npos) << now;
                ++unchecked;
            }
        }
        if (!crashed) break;
    }
    EXPECT_GT(checked, 40);
    std::printf("%d crashes checked whole or not at all, %d before a journal was synced\n", checked, unchecked);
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
    EXPECT_EQ(JournalFiles(folder), 2);
    // Opening Checks recovers the killed one's journal and leaves the running
    // one's alone.
    IsamFile checks{};
    ASSERT_EQ(OpenISAM(&checks, folder.Name("Checks").c_str()), ISAM_OK);
    CloseISAM(&checks);
    EXPECT_EQ(ReadFiles(folder).checks, before.checks);
    EXPECT_EQ(JournalFiles(folder), 1);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int waited = 0;
    waitpid(waiting, &waited, 0);
    ASSERT_TRUE(WIFEXITED(waited) && WEXITSTATUS(waited) == 0) << waited;
    IsamFile other{};
    ASSERT_EQ(OpenISAM(&other, folder.Name("Other").c_str()), ISAM_OK);
    EXPECT_EQ(Contents(&other), "0001 0002 0070 | 0001 0070 0002 | kept m2 kept");
    CloseISAM(&other);
}

TEST(IsamJournal, AFolderMovedWholeIsRecoveredAndAReplacedFileIsLeftAlone) {
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Other replaced by a copy" : "the folder moved");
        ScratchFolder folder;
        MakeFixture(folder);
        const Files before = ReadFiles(folder);
        const int status = InChild([&] {
            IsamFile checks{}, other{};
            Must(OpenISAM(&checks, folder.Name("Checks").c_str()));
            Must(OpenISAM(&other, folder.Name("Other").c_str()));
            RunMessage(&checks, &other);
            kill(getpid(), SIGKILL);
        });
        ASSERT_TRUE(Killed(status));
        const Files killed = ReadFiles(folder);
        // The folder, journal and all, under another name.
        const std::string moved = folder.path() + "/moved";
        fs::create_directory(moved);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path() != moved) fs::rename(entry.path(), fs::path(moved) / entry.path().filename());
        if (replace) {
            fs::copy_file(moved + "/Other.IDT", moved + "/copy");
            fs::rename(moved + "/copy", moved + "/Other.IDT");
        }
        IsamFile f{};
        ASSERT_EQ(OpenISAM(&f, (moved + "/Checks").c_str()), ISAM_OK);
        CloseISAM(&f);
        EXPECT_EQ(ReadFileBytes(moved + "/Checks.IDT"), before.checks);
        EXPECT_EQ(ReadFileBytes(moved + "/Other.IDT"), replace ? killed.other : before.other);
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
            if (!c.kept) Must(OpenISAM(&checks, folder.Name("Checks").c_str()));   // opened twice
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
