#include "undo/history.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "isam/isam.h"
#include "undo/step_label.h"

namespace undo {

namespace {

// The records of the undo data set. A step is a header (piece 0) and one
// record per changed record (pieces 1...), all under the step's number.
constexpr int kImageSize = 160;  // the longest record a window changes is 143 bytes

#pragma pack(push, 1)
struct HistoryRecord {
    char key[16];          // "SSSSSSSS.PPPPP": step and part; key
    char kind;             // 'H' the step's header, 'C' one changed record
    char state;            // header: 'D' done, 'U' undone; change: 1 = before kept, 2 = after kept
    int16_t parts;         // header: how many changes follow
    int16_t recordLength;  // change: the record's length
    char name[80];         // header: the label; change: the data set
    char recordKey[32];    // change: key 1 of the record
    char before[kImageSize];
    char after[kImageSize];
};
#pragma pack(pop)

constexpr IsamDescriptor kLayout{static_cast<int16_t>(sizeof(HistoryRecord)), 1, {{0, 14, 0}, {0, 0, 0}}};

struct History {
    IsamFile set{};
    std::string name;
    bool watching = false;
    int holds = 0;
    std::vector<RecordChange> pending;  // the changes of the message in progress
    int first = 1, last = 0;            // the steps kept
    int cursor = 0;                     // the last step done; the ones after it were undone
};

History history;

constexpr int kMostParts = 99999;

void MakeKey(int step, int part, char (&key)[16]) {
    std::snprintf(key, sizeof key, "%08u.%05u", static_cast<unsigned>(step) % 100000000u,
                  static_cast<unsigned>(part) % 100000u);
}

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

int16_t ReadPart(int step, int part, HistoryRecord* record) {
    char key[16];
    MakeKey(step, part, key);
    return ReadISAM(&history.set, 1, key, record);
}

void OnChange(const IsamChange* change) {
    if (history.holds > 0 || change->name == history.name) return;
    // The help text and other long records are never changed by the user.
    if (change->recordLength > kImageSize) return;
    const std::string key(change->key1, strnlen(change->key1, static_cast<std::size_t>(change->key1Length)));
    const auto bytes = [&](const void* p) {
        return p == nullptr ? std::string()
                            : std::string(static_cast<const char*>(p), static_cast<std::size_t>(change->recordLength));
    };
    for (RecordChange& c : history.pending) {
        if (c.name == change->name && c.key == key) {
            c.after = bytes(change->after);
            return;
        }
    }
    history.pending.push_back(
        RecordChange{change->name, key, change->recordLength, bytes(change->before), bytes(change->after)});
}

int16_t DeleteStep(int step) {
    HistoryRecord header{};
    int16_t status = ReadPart(step, 0, &header);
    if (status == ISAM_NOT_FOUND) return ISAM_OK;
    if (status != ISAM_OK) return status;
    for (int part = header.parts; part >= 0; --part) {
        HistoryRecord record{};
        MakeKey(step, part, record.key);
        status = DeleteISAM(&history.set, &record);
        if (status != ISAM_OK && status != ISAM_NOT_FOUND) return status;
    }
    return ISAM_OK;
}

int16_t WriteStep(int step, const std::vector<RecordChange>& changes) {
    int part = 1;
    for (const RecordChange& c : changes) {
        HistoryRecord record{};
        MakeKey(step, part, record.key);
        record.kind = 'C';
        record.state = static_cast<char>((c.before.empty() ? 0 : 1) | (c.after.empty() ? 0 : 2));
        record.recordLength = static_cast<int16_t>(c.recordLength);
        Put(record.name, c.name);
        Put(record.recordKey, c.key);
        std::memcpy(record.before, c.before.data(), c.before.size());
        std::memcpy(record.after, c.after.data(), c.after.size());
        if (const int16_t status = StoreISAM(&history.set, &record)) return status;
        ++part;
    }
    // The header last: a step without one is never offered.
    HistoryRecord header{};
    MakeKey(step, 0, header.key);
    header.kind = 'H';
    header.state = 'D';
    header.parts = static_cast<int16_t>(changes.size());
    Put(header.name, StepLabel(changes));
    return StoreISAM(&history.set, &header);
}

// Called as the message ends, before its sync: the step goes to the disk
// with the changes it describes. A step that cannot be written is not kept,
// and its status goes to the sync's caller, which says it.
int16_t BeforeSync() {
    if (history.holds > 0 || history.pending.empty()) return ISAM_OK;
    std::vector<RecordChange> changes;
    changes.swap(history.pending);
    std::erase_if(changes, [](const RecordChange& c) { return c.before == c.after; });
    if (changes.empty() || changes.size() > kMostParts) return ISAM_OK;
    const Hold hold;
    // A new step ends what could be redone.
    for (int step = history.last; step > history.cursor; --step) {
        if (const int16_t status = DeleteStep(step)) return status;
        history.last = step - 1;
    }
    const int step = history.last + 1;
    if (const int16_t status = WriteStep(step, changes)) {
        static_cast<void>(DeleteStep(step));
        for (int part = 1; part <= static_cast<int>(changes.size()); ++part) {
            HistoryRecord record{};
            MakeKey(step, part, record.key);
            static_cast<void>(DeleteISAM(&history.set, &record));
        }
        return status;
    }
    history.last = history.cursor = step;
    while (history.last - history.first + 1 > kStepsKept) {
        if (const int16_t status = DeleteStep(history.first)) return status;
        ++history.first;
    }
    return ISAM_OK;
}

// Reads which steps the data set keeps.
int16_t ScanSteps() {
    history.first = 1;
    history.last = history.cursor = 0;
    HistoryRecord record{};
    int16_t status = ReadFirstISAM(&history.set, 1, "", &record);
    bool any = false;
    while (status == ISAM_OK) {
        if (record.kind == 'H') {
            // The key begins with the step's number; a key without one reads as step 0.
            char* end = nullptr;
            const long number = std::strtol(record.key, &end, 10);
            const int step = end == record.key ? 0 : static_cast<int>(number);
            if (!any) history.first = step;
            any = true;
            history.last = step;
            if (record.state == 'D') history.cursor = step;
        }
        status = ReadNextISAM(&history.set, 1, &record);
    }
    if (!any) return ISAM_OK;
    if (history.cursor == 0) history.cursor = history.first - 1;
    return status == ISAM_END_OF_FILE || status == ISAM_NOT_FOUND ? int16_t{ISAM_OK} : status;
}

std::string LabelOf(int step) {
    if (step < history.first || step > history.last) return "";
    HistoryRecord header{};
    if (ReadPart(step, 0, &header) != ISAM_OK) return "";
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

struct Part {
    RecordChange change;
    IsamFile* block;
};

// Puts WANT where HAVE stands (either may be empty: no record).
int16_t Put(IsamFile* block, const std::string& have, const std::string& want) {
    if (want.empty()) return DeleteISAM(block, have.data());
    if (have.empty()) return StoreISAM(block, want.data());
    std::string current(have.size(), '\0');
    int16_t status = ReadISAM(block, 1, have.data() + 0, current.data());
    if (status != ISAM_OK) return status;
    status = ModifyISAM(block, want.data());
    if (status == ISAM_KEY_CHANGED) {
        status = DeleteISAM(block, have.data());
        if (status == ISAM_OK) status = StoreISAM(block, want.data());
    }
    return status;
}

// Undo (BACK) or Redo of STEP: one message that checks every record first.
Outcome Take(int step, bool back) {
    Outcome outcome;
    HistoryRecord header{};
    outcome.status = ReadPart(step, 0, &header);
    if (outcome.status != ISAM_OK) return outcome;
    const Hold hold;
    std::map<std::string, IsamFile> blocks;
    std::vector<Part> parts;
    const auto closeAll = [&] {
        for (auto& [name, block] : blocks) static_cast<void>(CloseISAM(&block));
    };
    for (int n = 1; n <= header.parts; ++n) {
        HistoryRecord record{};
        outcome.status = ReadPart(step, n, &record);
        if (outcome.status != ISAM_OK) break;
        RecordChange c;
        c.name = std::string(record.name, strnlen(record.name, sizeof record.name));
        c.key = std::string(record.recordKey, strnlen(record.recordKey, sizeof record.recordKey));
        c.recordLength = record.recordLength;
        const auto length = static_cast<std::size_t>(std::clamp<int>(record.recordLength, 0, kImageSize));
        if (record.state & 1) c.before.assign(record.before, length);
        if (record.state & 2) c.after.assign(record.after, length);
        auto [at, made] = blocks.try_emplace(c.name, IsamFile{});
        if (made) outcome.status = OpenISAM(&at->second, c.name.c_str());
        if (outcome.status != ISAM_OK) {
            blocks.erase(at);
            break;
        }
        parts.push_back(Part{c, &at->second});
    }
    // Every record must still hold what the step left there (or, for a
    // redo, what it found).
    for (const Part& p : parts) {
        if (outcome.status != ISAM_OK) break;
        const std::string& expected = back ? p.change.after : p.change.before;
        std::string current(static_cast<std::size_t>(p.change.recordLength), '\0');
        const int16_t read = ReadISAM(p.block, 1, p.change.key.c_str(), current.data());
        if (read != ISAM_OK && read != ISAM_NOT_FOUND) {
            outcome.status = read;
            break;
        }
        if (read == ISAM_NOT_FOUND) current.clear();
        if (current != expected) {
            RecordChange shown = p.change;
            if (!current.empty()) shown.after = current;
            outcome.refusal = RecordName(shown) + (back ? " was changed since: it cannot be undone"
                                                        : " was changed since: it cannot be redone");
            break;
        }
    }
    if (outcome.status != ISAM_OK || !outcome.refusal.empty()) {
        closeAll();
        return outcome;
    }
    std::vector<const Part*> order;
    order.reserve(parts.size());
    for (const Part& p : parts) order.push_back(&p);
    if (back) std::reverse(order.begin(), order.end());
    std::size_t applied = 0;
    for (; applied < order.size(); ++applied) {
        const RecordChange& c = order[applied]->change;
        outcome.status = Put(order[applied]->block, back ? c.after : c.before, back ? c.before : c.after);
        if (outcome.status != ISAM_OK) break;
    }
    if (outcome.status == ISAM_OK) {
        header.state = back ? 'U' : 'D';
        outcome.status = ReadPart(step, 0, &header);
        header.state = back ? 'U' : 'D';
        if (outcome.status == ISAM_OK) outcome.status = ModifyISAM(&history.set, &header);
    }
    if (outcome.status != ISAM_OK) {
        // Put back what was written, so that the step stands whole.
        while (applied-- > 0) {
            const RecordChange& c = order[applied]->change;
            static_cast<void>(Put(order[applied]->block, back ? c.before : c.after, back ? c.after : c.before));
        }
        static_cast<void>(SyncISAM());
        closeAll();
        return outcome;
    }
    outcome.status = SyncISAM();
    closeAll();
    outcome.done = true;
    history.cursor = back ? step - 1 : step;
    return outcome;
}

}  // namespace

Hold::Hold() { ++history.holds; }
Hold::~Hold() { --history.holds; }

int16_t StartHistory(const char* name) {
    StopHistory();
    history.name = name;
    int16_t status = OpenISAM(&history.set, name);
    if (status == ISAM_NO_FILE) {
        status = CreateISAM(name, &kLayout);
        if (status == ISAM_OK) status = OpenISAM(&history.set, name);
    }
    if (status == ISAM_OK) status = ScanSteps();
    if (status != ISAM_OK) {
        if (history.set.dataSet != nullptr) static_cast<void>(CloseISAM(&history.set));
        return status;
    }
    history.watching = true;
    WatchChangesISAM(OnChange, BeforeSync);
    return ISAM_OK;
}

void StopHistory() {
    if (!history.watching) return;
    WatchChangesISAM(nullptr, nullptr);
    history.watching = false;
    history.pending.clear();
    static_cast<void>(CloseISAM(&history.set));
}

int16_t EmptyHistory() {
    if (!history.watching) return ISAM_OK;
    history.pending.clear();
    const Hold hold;
    // Every record goes in one message, so that a kill leaves the history
    // whole or empty.
    HistoryRecord record{};
    int16_t status = ReadFirstISAM(&history.set, 1, "", &record);
    while (status == ISAM_OK) {
        status = DeleteISAM(&history.set, &record);
        if (status == ISAM_OK) status = ReadNextISAM(&history.set, 1, &record);
    }
    if (status == ISAM_END_OF_FILE || status == ISAM_NOT_FOUND) status = ISAM_OK;
    if (status == ISAM_OK) status = SyncISAM();
    const int16_t scanned = ScanSteps();
    return status != ISAM_OK ? status : scanned;
}

std::string UndoLabel() { return history.watching ? LabelOf(history.cursor) : ""; }

std::string RedoLabel() { return history.watching ? LabelOf(history.cursor + 1) : ""; }

Outcome UndoStep() {
    if (UndoLabel().empty()) return {};
    return Take(history.cursor, true);
}

Outcome RedoStep() {
    if (RedoLabel().empty()) return {};
    return Take(history.cursor + 1, false);
}

int StepCount() { return history.last < history.first ? 0 : history.last - history.first + 1; }

}  // namespace undo
