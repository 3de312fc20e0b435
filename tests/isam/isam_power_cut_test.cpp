// Power cuts. The library's file seam keeps, for every file, what its last
// fdatasync brought to the disk and the writes made since; at a cut it
// rebuilds the folder as the disk might hold it: each write since the last
// sync kept, dropped, torn per 512-byte sector, or dropped with the file's new
// size kept (zeros), in any order, and each folder entry made since the last
// sync of the folder kept or not. The data sets are then opened as after a
// restart: every message whose SyncISAM returned is there, the one in progress
// is there whole or not at all, no record is torn or made up, every data set
// opens and no journal is set aside. Thousands of cuts here; ISAM_POWER_CUTS
// sets how many (100,000 under the label "long").
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "isam/file_seam.h"
#include "isam_test_support.h"
#include "support/fault_seam.h"

using namespace isamtest;
using testsupport::SeamInPlace;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class PowerCutSeam : public isam::PosixFileSeam {
public:
    // Arms the cut at the CUTAT-th change (write, cut, sync, folder change)
    // of the files in FOLDER, as they stand now (all of them on the disk).
    PowerCutSeam(const std::string& folder, int cutAt, unsigned variant)
        : folder_(folder), cutAt_(cutAt), random_(variant) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            struct stat st;
            if (::stat(entry.path().c_str(), &st) != 0) continue;
            files_[st.st_ino].durable = ReadFileBytes(entry.path());
            names_[entry.path().filename()] = st.st_ino;
        }
    }

    int changes() const { return changes_; }
    bool cut() const { return cut_; }
    // After the cut: calls reach the real files again (which WriteTheDisk
    // then replaces), unrecorded and without real syncs, so that the
    // process can let go of its journal as a restarted one would not have it.
    void Settle() { settling_ = true; }

    int Open(const char* path, int flags, unsigned mode) override {
        if (settling_) return PosixFileSeam::Open(path, flags, mode);
        if (cut_) return -EIO;
        const bool creates = (flags & O_CREAT) != 0 && !fs::exists(path);
        if (creates && Change()) return -EIO;
        const int fd = PosixFileSeam::Open(path, flags, mode);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
            fds_[fd] = st.st_ino;
            if (creates) {
                files_[st.st_ino] = File{};
                folderOps_.push_back({fs::path(path).filename(), "", st.st_ino});
            }
        }
        return fd;
    }
    int Close(int fd) override {
        fds_.erase(fd);
        return PosixFileSeam::Close(fd);
    }
    long Pwrite(int fd, const void* buffer, std::size_t size, int64_t offset) override {
        if (settling_) return PosixFileSeam::Pwrite(fd, buffer, size, offset);
        const auto* b = static_cast<const unsigned char*>(buffer);
        if (Change({false, offset, Bytes(b, b + size)}, fd)) return -EIO;
        return PosixFileSeam::Pwrite(fd, buffer, size, offset);
    }
    int Ftruncate(int fd, int64_t length) override {
        if (settling_) return PosixFileSeam::Ftruncate(fd, length);
        if (Change({true, length, {}}, fd)) return -EIO;
        return PosixFileSeam::Ftruncate(fd, length);
    }
    int Fdatasync(int fd) override {
        if (settling_) return 0;
        if (Change()) return -EIO;
        File& file = files_[fds_[fd]];
        for (const Op& op : file.pending) Apply(op, file.durable);
        file.pending.clear();
        return 0;  // the simulated disk has it; the real one need not
    }
    int Rename(const char* from, const char* to) override {
        if (settling_) return PosixFileSeam::Rename(from, to);
        if (Change()) return -EIO;
        struct stat st;
        if (::lstat(from, &st) == 0)
            folderOps_.push_back({fs::path(to).filename(), fs::path(from).filename(), st.st_ino});
        return PosixFileSeam::Rename(from, to);
    }
    int Unlink(const char* path) override {
        if (settling_) return PosixFileSeam::Unlink(path);
        if (Change()) return -EIO;
        folderOps_.push_back({"", fs::path(path).filename(), 0});
        return PosixFileSeam::Unlink(path);
    }
    int SyncFolderOf(const char*) override {
        if (settling_) return 0;
        if (Change()) return -EIO;
        for (const FolderOp& op : folderOps_) Apply(op, names_);
        folderOps_.clear();
        return 0;
    }

    // After the cut, with every file of the library closed: the folder as the
    // disk holds it.
    void WriteTheDisk() {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove(entry.path());
        for (const auto& [name, inode] : disk_) {
            WriteFileBytes(folder_ + "/" + name, files_[inode].cutImage);
            fs::permissions(folder_ + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
        }
    }

private:
    struct Op {
        bool truncate;
        int64_t at;
        Bytes bytes;
    };
    struct File {
        Bytes durable;
        std::vector<Op> pending;
        Bytes cutImage;
    };
    struct FolderOp {
        std::string to, from;  // made or renamed to TO (from FROM); removed: TO empty
        ino_t inode;
    };

    static void Apply(const Op& op, Bytes& bytes) {
        if (op.truncate) {
            bytes.resize(static_cast<std::size_t>(op.at));
            return;
        }
        const std::size_t end = static_cast<std::size_t>(op.at) + op.bytes.size();
        if (bytes.size() < end) bytes.resize(end);
        std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + op.at);
    }
    static void Apply(const FolderOp& op, std::map<std::string, ino_t>& names) {
        if (!op.from.empty()) names.erase(op.from);
        if (!op.to.empty())
            names[op.to] = op.inode;
        else
            names.erase(op.from);
    }

    // Counts a change; at the cut, takes the disk's state (OP, the change
    // being made, among the unsynced ones) and fails it and all that follow.
    bool Change(const Op& op, int fd) {
        if (cut_) return true;
        if (++changes_ != cutAt_) {
            files_[fds_[fd]].pending.push_back(op);
            return false;
        }
        files_[fds_[fd]].pending.push_back(op);
        TakeTheDisk();
        return true;
    }
    bool Change() {
        if (cut_) return true;
        if (++changes_ != cutAt_) return false;
        TakeTheDisk();
        return true;
    }

    void TakeTheDisk() {
        cut_ = true;
        for (auto& [inode, file] : files_) {
            Bytes image = file.durable;
            std::vector<const Op*> ops;
            for (const Op& op : file.pending) ops.push_back(&op);
            if (random_() % 2) std::shuffle(ops.begin(), ops.end(), random_);  // reordered
            for (const Op* op : ops) {
                switch (random_() % 4) {
                    case 0:  // dropped
                        break;
                    case 1:  // kept
                        Apply(*op, image);
                        break;
                    case 2:  // torn: each 512-byte sector kept or not
                        if (op->truncate) {
                            Apply(*op, image);
                            break;
                        }
                        for (int64_t at = op->at; at < op->at + static_cast<int64_t>(op->bytes.size());) {
                            const int64_t sectorEnd = std::min<int64_t>(
                                (at / 512 + 1) * 512, op->at + static_cast<int64_t>(op->bytes.size()));
                            if (random_() % 2) {
                                Op part{
                                    false, at,
                                    Bytes(op->bytes.begin() + (at - op->at), op->bytes.begin() + (sectorEnd - op->at))};
                                Apply(part, image);
                            }
                            at = sectorEnd;
                        }
                        break;
                    case 3:  // the new size on the disk before the bytes
                        if (!op->truncate && image.size() < op->at + op->bytes.size())
                            image.resize(static_cast<std::size_t>(op->at) + op->bytes.size(), 0);
                        break;
                }
            }
            file.cutImage = std::move(image);
        }
        disk_ = names_;
        for (const FolderOp& op : folderOps_)
            if (random_() % 2) Apply(op, disk_);
    }

    std::string folder_;
    int cutAt_;
    std::mt19937 random_;
    int changes_ = 0;
    bool cut_ = false;
    bool settling_ = false;
    std::map<ino_t, File> files_;
    std::map<int, ino_t> fds_;
    std::map<std::string, ino_t> names_;  // the folder as its last sync left it
    std::vector<FolderOp> folderOps_;
    std::map<std::string, ino_t> disk_;
};

// ---- the messages -----------------------------------------------------------------

// Record 0000 of Checks stands for the register's control record (a balance
// in its memo), Payees for the payee totals: a check written is stored and
// both of them changed, as the program does.
struct Register {
    IsamFile checks{}, payees{};
    bool Open(const ScratchFolder& folder) {
        return OpenISAM(&checks, folder.Name("Checks").c_str()) == ISAM_OK &&
               OpenISAM(&payees, folder.Name("Payees").c_str()) == ISAM_OK;
    }
    void Close() {
        CloseISAM(&checks);
        CloseISAM(&payees);
    }
};

bool SetMemo(IsamFile* f, int number, const std::string& memo) {
    Record r{};
    const std::string key = Number(Check(number, ""));
    if (ReadISAM(f, 1, key.c_str(), r.data()) != ISAM_OK) return false;
    std::memset(r.data() + 83, 0, 30);
    std::snprintf(r.data() + 83, 31, "%s", memo.c_str());
    return ModifyISAM(f, r.data()) == ISAM_OK;
}
bool Store(IsamFile* f, int number, const char* memo) {
    Record r = Check(number, "P1", memo);
    return StoreISAM(f, r.data()) == ISAM_OK;
}
bool Delete(IsamFile* f, int number) {
    Record r = Check(number, "");
    return DeleteISAM(f, r.data()) == ISAM_OK;
}

// Each message kind the program sends, ended by SyncISAM (false: a call
// failed, as after the cut).
using Message = std::function<bool(Register&, const ScratchFolder&)>;
const std::vector<std::pair<const char*, Message>> kMessages = {
    {"a check written",
     [](Register& r, const ScratchFolder&) {
         return Store(&r.checks, 200, "c200") && SetMemo(&r.checks, 0, "balance 1") && SetMemo(&r.payees, 1, "total 1");
     }},
    {"a memo changed", [](Register& r, const ScratchFolder&) { return SetMemo(&r.checks, 5, "changed"); }},
    {"a deposit", [](Register& r, const ScratchFolder&) { return Store(&r.checks, 201, "d201"); }},
    {"a check voided",
     [](Register& r, const ScratchFolder&) {
         return Delete(&r.checks, 200) && SetMemo(&r.checks, 0, "balance 2") && SetMemo(&r.payees, 1, "total 2");
     }},
    {"checks that grow the file",
     [](Register& r, const ScratchFolder&) {
         bool ok = true;
         for (int n = 300; n < 304; ++n) ok = ok && Store(&r.checks, n, "grow");
         return ok && SetMemo(&r.checks, 0, "balance 3");
     }},
    {"another account, then a payee added",
     [](Register& r, const ScratchFolder& folder) {
         r.Close();  // the last close: the journal checkpointed and removed
         return r.Open(folder) && Store(&r.payees, 50, "new payee");
     }},
    {"an item deleted", [](Register& r, const ScratchFolder&) { return Delete(&r.checks, 7); }},
};

// Every record of both data sets, byte for byte in key-1 order: a torn or
// made-up record shows as a difference.
std::string Records(const ScratchFolder& folder, bool* opened) {
    std::string out;
    *opened = true;
    for (const char* stem : {"Checks", "Payees"}) {
        IsamFile f{};
        if (OpenISAM(&f, folder.Name(stem).c_str()) != ISAM_OK) {
            *opened = false;
            return {};
        }
        Record r{};
        if (ReadFirstISAM(&f, 1, "", r.data()) == ISAM_OK)
            while (ReadNextISAM(&f, 1, r.data()) == ISAM_OK) out.append(r.data(), r.size());
        out += '\n';
        CloseISAM(&f);
    }
    return out;
}

int SetAsideJournals(const ScratchFolder& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) n += entry.path().extension() == ".bad";
    return n;
}

struct Fixture {
    std::map<std::string, Bytes> files;
    void Put(const ScratchFolder& folder) const {
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
        for (const auto& [name, bytes] : files) WriteFileBytes(folder.path() + "/" + name, bytes);
    }
};

// Checks two stores short of growing its file (record 0000 its control
// record), Payees a few.
Fixture MakeFixture(const ScratchFolder& folder) {
    std::vector<int> numbers;
    for (int n = 0; n <= 64; ++n) numbers.push_back(n);
    MakeChecks(folder.Name("Checks"), numbers);
    MakeChecks(folder.Name("Payees"), {1, 2, 3});
    Fixture f;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        f.files[entry.path().filename()] = ReadFileBytes(entry.path());
    return f;
}

// Runs the messages from the fixture; the count whose SyncISAM returned.
int RunMessages(const ScratchFolder& folder, std::vector<std::string>* states) {
    Register r;
    if (!r.Open(folder)) return 0;
    int acknowledged = 0;
    for (const auto& [what, message] : kMessages) {
        if (!message(r, folder) || SyncISAM() != ISAM_OK) break;
        ++acknowledged;
        if (states != nullptr) {
            bool opened = false;
            // Read through blocks of their own on the same data sets.
            states->push_back(Records(folder, &opened));
        }
    }
    r.Close();
    return acknowledged;
}

int PowerCuts() {
    const char* set = std::getenv("ISAM_POWER_CUTS");
    if (set == nullptr) return 2500;
    char* end = nullptr;
    const long cuts = std::strtol(set, &end, 10);
    return end == set ? 0 : static_cast<int>(cuts);
}

TEST(IsamPowerCut, EveryAcknowledgedMessageSurvivesAndTheOneInProgressIsWholeOrAbsent) {
    ScratchFolder folder;
    const Fixture fixture = MakeFixture(folder);
    bool opened = false;
    std::vector<std::string> states{Records(folder, &opened)};
    ASSERT_EQ(RunMessages(folder, &states), static_cast<int>(kMessages.size()));
    // How many changes the messages make, from a process that holds no
    // journal (an open checkpoints the one the messages left).
    fixture.Put(folder);
    ASSERT_EQ(CheckpointISAM(), ISAM_OK);
    int changes = 0;
    {
        PowerCutSeam counter(folder.path(), -1, 0);
        SeamInPlace inPlace(&counter);
        RunMessages(folder, nullptr);
        changes = counter.changes();
    }
    ASSERT_GT(changes, 20);

    const int cuts = PowerCuts();
    int lost = 0, partial = 0, unopenable = 0, setAside = 0, made = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        const int cutAt = 1 + cut % changes;
        const auto variant = static_cast<unsigned>(cut / changes + 1);
        fixture.Put(folder);
        int acknowledged = 0;
        {
            PowerCutSeam seam(folder.path(), cutAt, variant * 7919u + static_cast<unsigned>(cutAt));
            SeamInPlace inPlace(&seam);
            acknowledged = RunMessages(folder, nullptr);
            ASSERT_TRUE(seam.cut());
            seam.Settle();
            ASSERT_EQ(CheckpointISAM(), ISAM_OK);  // the process lets go of its journal
            seam.WriteTheDisk();
        }
        ++made;
        const std::string now = Records(folder, &opened);
        const auto k = static_cast<std::size_t>(acknowledged);
        if (!opened) {
            ++unopenable;
        } else if (now != states[k] && (k + 1 >= states.size() || now != states[k + 1])) {
            bool earlier = false;
            for (std::size_t j = 0; j < k; ++j) earlier = earlier || now == states[j];
            ++(earlier ? lost : partial);
            ADD_FAILURE() << "cut at change " << cutAt << ", variant " << variant << ": "
                          << (earlier ? "an acknowledged message lost" : "a message there in part, or a torn record")
                          << " after " << acknowledged << " messages";
        }
        if (SetAsideJournals(folder) != 0) {
            ++setAside;
            ADD_FAILURE() << "cut at change " << cutAt << ", variant " << variant << ": a journal set aside";
        }
        if (lost + partial + unopenable + setAside > 10) break;
    }
    EXPECT_EQ(unopenable, 0);
    std::printf(
        "%d power cuts over %zu message kinds (%d changes): %d lost, %d partial or torn, %d unopenable, "
        "%d journals set aside\n",
        made, kMessages.size(), changes, lost, partial, unopenable, setAside);
}

}  // namespace
