// Other processes: a data set open in one is refused to another, and a
// process killed at any moment keeps every message it ended (SyncISAM) and
// the one in progress whole or not at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "isam_test_support.h"

using namespace isamtest;

namespace {

// Writes all of SIZE bytes to FD.
void WriteFully(int fd, const void* bytes, std::size_t size) {
    const auto* b = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, b, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(3);
        b += n;
        size -= static_cast<std::size_t>(n);
    }
}

char WaitForByte(int fd) {
    char c = 0;
    while (read(fd, &c, 1) < 0 && errno == EINTR) {
    }
    return c;
}

TEST(IsamLock, ADataSetOpenInAnotherProcessIsRefusedUntilItIsClosed) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1});
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IsamFile f{};
        const char status = OpenISAM(&f, name.c_str()) == ISAM_OK ? 'o' : 'x';
        WriteFully(ready[1], &status, 1);
        WaitForByte(go[0]);
        CloseISAM(&f);
        WriteFully(ready[1], "c", 1);
        WaitForByte(go[0]);
        _exit(0);
    }
    ASSERT_EQ(WaitForByte(ready[0]), 'o');
    IsamFile f{};
    EXPECT_EQ(OpenISAM(&f, name.c_str()), ISAM_IN_USE);
    EXPECT_EQ(f.dataSet, nullptr);
    EXPECT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_IN_USE);
    WriteFully(go[1], "g", 1);
    ASSERT_EQ(WaitForByte(ready[0]), 'c');
    // Closed there, though the other process still runs.
    ASSERT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    EXPECT_EQ(Walk(&f, 1), "0001");
    CloseISAM(&f);
    WriteFully(go[1], "g", 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(IsamLock, AKilledProcessLeavesNoLockBehind) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    MakeChecks(name, {1});
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IsamFile f{};
        if (OpenISAM(&f, name.c_str()) != ISAM_OK) _exit(1);
        WriteFully(ready[1], "o", 1);
        pause();
        _exit(0);
    }
    ASSERT_EQ(WaitForByte(ready[0]), 'o');
    IsamFile f{};
    EXPECT_EQ(OpenISAM(&f, name.c_str()), ISAM_IN_USE);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(OpenISAM(&f, name.c_str()), ISAM_OK);
    CloseISAM(&f);
}

// What the child reports: before each call ('?'), once the call returned
// success ('!'), after the last call of a message ('E', before its SyncISAM)
// and once that SyncISAM returned ('S').
struct Report {
    char phase;  // '?', '!', 'E' or 'S'
    char op;     // 's' store, 'm' modify, 'd' delete
    int16_t number;
    int32_t version;
};

Record Versioned(int number, int version) {
    return Check(number, number % 2 ? "Odd" : "Even", ("v" + std::to_string(version)).c_str());
}

// Messages of stores, modifies and deletes, each ended by SyncISAM,
// until killed, reporting every call and every end.
[[noreturn]] void ChangeUntilKilled(const std::string& name, int round, int out) {
    IsamFile f{};
    if (OpenISAM(&f, name.c_str()) != ISAM_OK) _exit(2);
    std::mt19937 random(static_cast<unsigned>(round));
    std::map<int, int> versions;  // the child's own view: number -> version, from the file at first
    Record rec{};
    if (ReadFirstISAM(&f, 1, "", rec.data()) == ISAM_OK)
        while (ReadNextISAM(&f, 1, rec.data()) == ISAM_OK) versions[std::stoi(Number(rec))] = 0;
    int left = 0;  // calls left in this message
    for (int32_t step = 1; step < 30000; ++step) {
        // Mostly short messages; now and then one too long for the journal
        // to keep its new bytes.
        if (left == 0) left = static_cast<int>(random() % 4 == 0 ? random() % 3000 : random() % 40) + 1;
        const int number = static_cast<int>(random() % 300) + 1;
        const int32_t version = round * 100000 + step;
        Report r{'?', 's', static_cast<int16_t>(number), version};
        rec = Versioned(number, version);
        const bool present = versions.contains(number);
        if (present) r.op = random() % 3 == 0 ? 'd' : 'm';
        WriteFully(out, &r, sizeof r);
        int16_t status;
        if (r.op == 's') {
            status = StoreISAM(&f, rec.data());
        } else if (r.op == 'm') {
            Record current{};
            status = ReadISAM(&f, 1, rec.data(), current.data());
            if (status == ISAM_OK) status = ModifyISAM(&f, rec.data());
        } else {
            status = DeleteISAM(&f, rec.data());
        }
        if (status != ISAM_OK) _exit(4);
        if (r.op == 'd')
            versions.erase(number);
        else
            versions[number] = version;
        r.phase = '!';
        WriteFully(out, &r, sizeof r);
        if (--left == 0) {
            r.phase = 'E';
            WriteFully(out, &r, sizeof r);
            if (SyncISAM() != ISAM_OK) _exit(5);  // the end of the message
            r.phase = 'S';
            WriteFully(out, &r, sizeof r);
        }
    }
    _exit(0);
}

using Model = std::map<int, int>;  // number -> version of the record's memo

void Apply(Model& model, const Report& r) {
    if (r.op == 'd')
        model.erase(r.number);
    else
        model[r.number] = r.version;
}

std::optional<Model> ReadBack(const std::string& name, std::string* problem) {
    IsamFile f{};
    const int16_t status = OpenISAM(&f, name.c_str());
    if (status != ISAM_OK) {
        *problem = "open gave " + std::to_string(status);
        return std::nullopt;
    }
    Model m;
    Record r{};
    if (ReadFirstISAM(&f, 1, "", r.data()) == ISAM_OK)
        while (ReadNextISAM(&f, 1, r.data()) == ISAM_OK) {
            const int number = std::stoi(Number(r));
            const int version = std::stoi(Memo(r).substr(1));
            if (r != Versioned(number, version)) *problem = "record " + Number(r) + " is garbled";
            m[number] = version;
        }
    // Key 2 must agree with key 1.
    int inKey2 = 0;
    if (ReadFirstISAM(&f, 2, "", r.data()) == ISAM_OK)
        while (ReadNextISAM(&f, 2, r.data()) == ISAM_OK) ++inKey2;
    if (inKey2 != static_cast<int>(m.size())) *problem = "key 2 has " + std::to_string(inKey2) + " records";
    CloseISAM(&f);
    return m;
}

int Trials() {
    const char* text = std::getenv("ISAM_KILL_TRIALS");
    if (!text) return 5;
    char* end = nullptr;
    const long trials = std::strtol(text, &end, 10);
    return end == text ? 1 : static_cast<int>(std::max(1L, trials));
}

TEST(IsamKill, AKillKeepsEveryEndedMessageAndTheOneInProgressWholeOrNotAtAll) {
    ScratchFolder folder;
    const std::string name = folder.Name();
    std::mt19937 random(12345);
    const int trials = Trials();
    int endedInAll = 0, takenBack = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(CreateISAM(name.c_str(), &kChecks), ISAM_OK);
        Model model;  // each round goes on with what the killed one left
        for (int round = 0; round < 3; ++round) {
            int pipeFds[2];
            ASSERT_EQ(pipe(pipeFds), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(pipeFds[0]);
                ChangeUntilKilled(name, trial * 10 + round + 1, pipeFds[1]);
            }
            close(pipeFds[1]);
            // The kill comes while the child is at work: after its first two
            // messages have ended, however slow a loaded machine makes it.
            std::vector<Report> reports;
            Report r{};
            for (int ended = 0; ended < 2 && read(pipeFds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);) {
                reports.push_back(r);
                ended += r.phase == 'S';
            }
            usleep(static_cast<useconds_t>(random() % 20000));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "child failed: " << WEXITSTATUS(status);
            while (read(pipeFds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reports.push_back(r);

            // Ended messages must be in the data set; the one in progress is
            // there whole (when its SyncISAM had begun) or not at all.
            Model message = model;  // with the message in progress
            bool syncBegun = false;
            for (const Report& r : reports) {
                if (r.phase == '!') Apply(message, r);
                syncBegun = r.phase == 'E';
                if (r.phase == 'S') {
                    model = message;
                    ++endedInAll;
                }
            }
            close(pipeFds[0]);
            std::string problem;
            const std::optional<Model> found = ReadBack(name, &problem);
            ASSERT_TRUE(found) << problem;
            EXPECT_EQ(problem, "");
            if (*found == model) {
                takenBack += message != model;
            } else {
                ASSERT_TRUE(syncBegun && *found == message) << "round " << round;
            }
            model = *found;
        }
    }
    // The kills came while the children were at work, in the middle of
    // messages, not before.
    EXPECT_GT(endedInAll, trials * 3 * 2);
    EXPECT_GT(takenBack, 0);
    std::printf("%d ended messages, %d in progress taken back, in %d kills\n", endedInAll, takenBack, trials * 3);
}

}  // namespace
