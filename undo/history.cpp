#include "undo/history.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "isam/isam.h"
#include "undo/step_label.h"

namespace undo {

namespace {

// The undo data set is a pool of records keyed by their place in it
// ("00000042"). A step takes as many places as it has pieces: a header
// (piece 0) and one record per changed record (pieces 1...), each naming its
// step and piece. The library never reuses a deleted record's slot, so the
// history never deletes: a step that goes has its header marked free, and
// its places are rewritten in place by later steps. The file then grows only
// while the steps kept need more places than it has.
constexpr int kImageSize = 160;  // the longest record a window changes is 143 bytes

#pragma pack(push, 1)
struct HistoryRecord {
    char key[9];           // the place, eight digits
    char kind;             // 'H' a step's header, 'C' one changed record, 'F' free
    char state;            // header: below; change: 1 = before kept, 2 = after kept
    int32_t step;          // the step the record belongs to
    int32_t part;          // 0 the header, 1... the changes
    int32_t parts;         // header: how many changes follow
    int16_t recordLength;  // change: the record's length
    char name[80];         // header: the label; change: the data set
    char recordKey[32];    // change: key 1 of the record
    char before[kImageSize];
    char after[kImageSize];
};
#pragma pack(pop)

// A header's state. An undo or redo marks its step first, in a message of
// its own, then puts the records back, then marks the step taken: the
// records may live in another folder than the history, and a message over
// two folders is whole in each of them only, so a kill can leave the mark
// with the records either way; the next start finishes the step.
constexpr char kDone = 'D';
constexpr char kUndone = 'U';
constexpr char kUndoing = 'u';
constexpr char kRedoing = 'r';

constexpr IsamDescriptor kLayout{static_cast<int16_t>(sizeof(HistoryRecord)), 1, {{0, 8, 0}, {0, 0, 0}}};

// The most changes one step keeps; a message with more is no step.
constexpr int kMostParts = 100000;

struct History {
    IsamFile set{};
    std::string name;
    bool watching = false;
    int holds = 0;
    std::vector<RecordChange> pending;      // the changes of the message in progress
    std::map<int, std::vector<int>> steps;  // each step kept: the places of its pieces, header first
    std::set<int> free;                     // places no step kept uses
    int places = 0;                         // how many the data set holds
    // The highest step number any record names. A new step takes the next,
    // so that no piece left from a step that went can pass for one of its.
    int highest = 0;
    int cursor = 0;  // the last step done (0: none); the ones after it were undone
};

History history;

void MakeKey(int place, char (&key)[9]) {
    std::snprintf(key, sizeof key, "%08u", static_cast<unsigned>(place) % 100000000u);
}

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

int First() { return history.steps.empty() ? 0 : history.steps.begin()->first; }
int Last() { return history.steps.empty() ? 0 : history.steps.rbegin()->first; }

// The step kept before STEP, and the one after it; 0 when there is none.
// Step numbers have gaps where steps that could be redone went.
int Before(int step) {
    const auto at = history.steps.lower_bound(step);
    return at == history.steps.begin() ? 0 : std::prev(at)->first;
}
int After(int step) {
    const auto at = history.steps.upper_bound(step);
    return at == history.steps.end() ? 0 : at->first;
}

int16_t ReadPlace(int place, HistoryRecord* record) {
    char key[9];
    MakeKey(place, key);
    return ReadISAM(&history.set, 1, key, record);
}

int16_t ReadPart(int step, int part, HistoryRecord* record) {
    const auto at = history.steps.find(step);
    if (at == history.steps.end() || part < 0 || static_cast<std::size_t>(part) >= at->second.size())
        return ISAM_NOT_FOUND;
    return ReadPlace(at->second[static_cast<std::size_t>(part)], record);
}

// Writes RECORD at PLACE: over the record there, or as a new one.
int16_t WritePlace(int place, HistoryRecord* record) {
    MakeKey(place, record->key);
    HistoryRecord current{};
    int16_t status = place < history.places ? ReadPlace(place, &current) : int16_t{ISAM_NOT_FOUND};
    if (status == ISAM_OK) return ModifyISAM(&history.set, record);
    if (status != ISAM_NOT_FOUND) return status;
    status = StoreISAM(&history.set, record);
    if (status == ISAM_OK) history.places = std::max(history.places, place + 1);
    return status;
}

// Gives up STEP: its header is marked free and its places are free.
int16_t DropStep(int step) {
    const auto at = history.steps.find(step);
    if (at == history.steps.end()) return ISAM_OK;
    HistoryRecord header{};
    header.kind = 'F';
    if (const int16_t status = WritePlace(at->second.front(), &header)) return status;
    history.free.insert(at->second.begin(), at->second.end());
    history.steps.erase(at);
    if (history.cursor == step) history.cursor = Before(step);
    return ISAM_OK;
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

int16_t WriteStep(int step, const std::vector<RecordChange>& changes) {
    std::vector<int> places;
    int next = history.places;  // new places, past those the data set has
    // The lowest free place first, then new ones at the end.
    const auto place = [&] {
        if (history.free.empty()) return next++;
        const int taken = *history.free.begin();
        history.free.erase(history.free.begin());
        return taken;
    };
    const auto giveBack = [&] {
        for (const int p : places)
            if (p < history.places) history.free.insert(p);
    };
    places.push_back(place());
    int part = 1;
    for (const RecordChange& c : changes) {
        HistoryRecord record{};
        record.kind = 'C';
        record.state = static_cast<char>((c.before.empty() ? 0 : 1) | (c.after.empty() ? 0 : 2));
        record.step = step;
        record.part = part;
        record.recordLength = static_cast<int16_t>(c.recordLength);
        Put(record.name, c.name);
        Put(record.recordKey, c.key);
        std::memcpy(record.before, c.before.data(), c.before.size());
        std::memcpy(record.after, c.after.data(), c.after.size());
        places.push_back(place());
        if (const int16_t status = WritePlace(places.back(), &record)) {
            giveBack();
            return status;
        }
        ++part;
    }
    // The header last: pieces without it are free places when the data set
    // is read again.
    HistoryRecord header{};
    header.kind = 'H';
    header.state = kDone;
    header.step = step;
    header.parts = static_cast<int32_t>(changes.size());
    Put(header.name, StepLabel(changes));
    if (const int16_t status = WritePlace(places.front(), &header)) {
        giveBack();
        return status;
    }
    history.steps[step] = places;
    return ISAM_OK;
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
    // A new step ends what could be redone, and the oldest go to keep the
    // number of steps.
    while (!history.steps.empty() && Last() > history.cursor)
        if (const int16_t status = DropStep(Last())) return status;
    while (static_cast<int>(history.steps.size()) >= kStepsKept)
        if (const int16_t status = DropStep(First())) return status;
    const int step = std::max(history.highest, history.cursor) + 1;
    // Pieces of a step that could not be written may stay behind: the
    // number is used up either way.
    history.highest = step;
    if (const int16_t status = WriteStep(step, changes)) return status;
    history.cursor = step;
    return ISAM_OK;
}

// Reads which steps the data set keeps: a header and all its pieces make
// a step; every other place is free.
int16_t ScanSteps() {
    history.steps.clear();
    history.free.clear();
    history.places = 0;
    history.cursor = 0;
    history.highest = 0;
    std::map<int, HistoryRecord> headers;      // step: header
    std::map<int, std::map<int, int>> pieces;  // step: part: place
    std::map<int, int> headerPlaces;           // step: place
    std::set<int> all;
    HistoryRecord record{};
    int16_t status = ReadFirstISAM(&history.set, 1, "", &record);
    while (status == ISAM_OK) {
        // The key is the record's place; a key without a number reads as place 0.
        char* end = nullptr;
        const long number = std::strtol(record.key, &end, 10);
        const int place = end == record.key ? 0 : static_cast<int>(number);
        // Out of the packed record first: its fields are not aligned.
        const int step = record.step, part = record.part, parts = record.parts;
        all.insert(place);
        history.places = std::max(history.places, place + 1);
        if (record.kind == 'H' || record.kind == 'C') history.highest = std::max(history.highest, step);
        if (record.kind == 'H' && parts >= 0 && parts <= kMostParts) {
            headers[step] = record;
            headerPlaces[step] = place;
        } else if (record.kind == 'C' && part > 0) {
            pieces[step].emplace(part, place);
        }
        status = ReadNextISAM(&history.set, 1, &record);
    }
    if (status != ISAM_END_OF_FILE && status != ISAM_NOT_FOUND) return status;
    for (const auto& [step, header] : headers) {
        const auto& found = pieces[step];
        if (static_cast<int>(found.size()) < header.parts) continue;
        std::vector<int> places{headerPlaces[step]};
        for (int part = 1; part <= header.parts; ++part) {
            const auto at = found.find(part);
            if (at == found.end()) break;
            places.push_back(at->second);
        }
        if (static_cast<int>(places.size()) != header.parts + 1) continue;
        history.steps[step] = places;
        if (header.state == kDone || header.state == kUndoing) history.cursor = step;
    }
    for (const auto& [step, places] : history.steps)
        for (const int place : places) all.erase(place);
    history.free = all;
    return ISAM_OK;
}

std::string LabelOf(int step) {
    HistoryRecord header{};
    if (ReadPart(step, 0, &header) != ISAM_OK) return "";
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

struct Part {
    RecordChange change;
    IsamFile* block;
};

// The data sets a step names, open while it is taken.
struct Blocks {
    std::map<std::string, IsamFile> open;
    ~Blocks() {
        for (auto& [name, block] : open) static_cast<void>(CloseISAM(&block));
    }
};

// Reads STEP's header and pieces and opens the data sets they name.
int16_t ReadStep(int step, HistoryRecord* header, Blocks* blocks, std::vector<Part>* parts) {
    if (const int16_t status = ReadPart(step, 0, header)) return status;
    for (int n = 1; n <= header->parts; ++n) {
        HistoryRecord record{};
        if (const int16_t status = ReadPart(step, n, &record)) return status;
        RecordChange c;
        c.name = std::string(record.name, strnlen(record.name, sizeof record.name));
        c.key = std::string(record.recordKey, strnlen(record.recordKey, sizeof record.recordKey));
        c.recordLength = record.recordLength;
        const auto length = static_cast<std::size_t>(std::clamp<int>(record.recordLength, 0, kImageSize));
        if (record.state & 1) c.before.assign(record.before, length);
        if (record.state & 2) c.after.assign(record.after, length);
        auto [at, made] = blocks->open.try_emplace(c.name, IsamFile{});
        if (made) {
            // The data set is opened by the name the step keeps, without a
            // layout of ours: a file of another record length than the step's
            // (replaced since) is refused, so that no read runs past a record.
            int16_t status = OpenISAM(&at->second, c.name.c_str());
            if (status == ISAM_OK && RecordLengthISAM(&at->second) != c.recordLength) {
                static_cast<void>(CloseISAM(&at->second));
                status = ISAM_DAMAGED;
            }
            if (status != ISAM_OK) {
                blocks->open.erase(at);
                return status;
            }
        }
        parts->push_back(Part{c, &at->second});
    }
    return ISAM_OK;
}

// The record PART names as it stands now ("" when there is none).
int16_t Current(const Part& part, std::string* current) {
    current->assign(static_cast<std::size_t>(part.change.recordLength), '\0');
    const int16_t status = ReadISAM(part.block, 1, part.change.key.c_str(), current->data());
    if (status == ISAM_NOT_FOUND) current->clear();
    return status == ISAM_NOT_FOUND ? int16_t{ISAM_OK} : status;
}

// Puts WANT where HAVE stands (either may be empty: no record).
int16_t Put(IsamFile* block, const std::string& have, const std::string& want) {
    if (want.empty()) return DeleteISAM(block, have.data());
    if (have.empty()) return StoreISAM(block, want.data());
    std::string current(have.size(), '\0');
    int16_t status = ReadISAM(block, 1, have.data(), current.data());
    if (status != ISAM_OK) return status;
    status = ModifyISAM(block, want.data());
    if (status == ISAM_KEY_CHANGED) {
        status = DeleteISAM(block, have.data());
        if (status == ISAM_OK) status = StoreISAM(block, want.data());
    }
    return status;
}

// The order an undo (BACK) or redo puts the records back in.
std::vector<const Part*> Order(const std::vector<Part>& parts, bool back) {
    std::vector<const Part*> order;
    order.reserve(parts.size());
    for (const Part& p : parts) order.push_back(&p);
    if (back) std::reverse(order.begin(), order.end());
    return order;
}

// Sets STEP's header to STATE in a message of its own.
int16_t MarkStep(int step, char state) {
    HistoryRecord header{};
    int16_t status = ReadPart(step, 0, &header);
    header.state = state;
    if (status == ISAM_OK) status = ModifyISAM(&history.set, &header);
    const int16_t synced = SyncISAM();
    return status != ISAM_OK ? status : synced;
}

// Undo (BACK) or Redo of STEP: the step is marked, its records put back in
// one message, and the step marked taken.
Outcome Take(int step, bool back) {
    Outcome outcome;
    const Hold hold;
    HistoryRecord header{};
    Blocks blocks;
    std::vector<Part> parts;
    outcome.status = ReadStep(step, &header, &blocks, &parts);
    if (outcome.status != ISAM_OK) return outcome;
    // Every record must still hold what the step left there (or, for a
    // redo, what it found).
    for (const Part& p : parts) {
        std::string current;
        outcome.status = Current(p, &current);
        if (outcome.status != ISAM_OK) return outcome;
        if (current != (back ? p.change.after : p.change.before)) {
            RecordChange shown = p.change;
            if (!current.empty()) shown.after = current;
            outcome.refusal = RecordName(shown) + (back ? " was changed since: it cannot be undone"
                                                        : " was changed since: it cannot be redone");
            return outcome;
        }
    }
    const char before = back ? kDone : kUndone;
    outcome.status = MarkStep(step, back ? kUndoing : kRedoing);
    if (outcome.status != ISAM_OK) {
        static_cast<void>(MarkStep(step, before));
        return outcome;
    }
    const std::vector<const Part*> order = Order(parts, back);
    std::size_t applied = 0;
    for (; applied < order.size(); ++applied) {
        const RecordChange& c = order[applied]->change;
        outcome.status = Put(order[applied]->block, back ? c.after : c.before, back ? c.before : c.after);
        if (outcome.status != ISAM_OK) break;
    }
    if (outcome.status != ISAM_OK) {
        // Put back what was written, so that the step stands whole.
        while (applied-- > 0) {
            const RecordChange& c = order[applied]->change;
            static_cast<void>(Put(order[applied]->block, back ? c.before : c.after, back ? c.after : c.before));
        }
        static_cast<void>(SyncISAM());
        static_cast<void>(MarkStep(step, before));
        return outcome;
    }
    // A failed sync has still put the records in the files: the step is taken.
    outcome.status = SyncISAM();
    const int16_t marked = MarkStep(step, back ? kUndone : kDone);
    if (outcome.status == ISAM_OK) outcome.status = marked;
    outcome.done = true;
    history.cursor = back ? Before(step) : step;
    return outcome;
}

// Finishes an undo or redo that a kill cut short: every record that does
// not hold what the step puts there yet gets it. A record that holds
// neither what the step found nor what it leaves was changed by something
// else: then the step is left as it was before.
int16_t FinishStep(int step) {
    HistoryRecord header{};
    if (const int16_t status = ReadPart(step, 0, &header)) return status;
    if (header.state != kUndoing && header.state != kRedoing) return ISAM_OK;
    const bool back = header.state == kUndoing;
    Blocks blocks;
    std::vector<Part> parts;
    if (const int16_t status = ReadStep(step, &header, &blocks, &parts)) return status;
    std::vector<const Part*> missing;
    for (const Part* p : Order(parts, back)) {
        std::string current;
        if (const int16_t status = Current(*p, &current)) return status;
        const std::string& from = back ? p->change.after : p->change.before;
        const std::string& to = back ? p->change.before : p->change.after;
        if (current == to) continue;
        if (current != from) return MarkStep(step, back ? kDone : kUndone);
        missing.push_back(p);
    }
    for (const Part* p : missing) {
        const RecordChange& c = p->change;
        if (const int16_t status = Put(p->block, back ? c.after : c.before, back ? c.before : c.after)) return status;
    }
    if (const int16_t status = SyncISAM()) return status;
    return MarkStep(step, back ? kUndone : kDone);
}

// A step is written in the message that makes its changes, and when the
// account's data sets live in another folder than the history a kill can
// leave the step without its changes. Undoing such a step could only be
// refused, and it would stand in front of every older one, so it goes. Only
// the last step can be one: any later message would have come after it.
int16_t DropUnwrittenStep() {
    const int step = history.cursor;
    if (step == 0 || step != Last()) return ISAM_OK;
    HistoryRecord header{};
    Blocks blocks;
    std::vector<Part> parts;
    if (const int16_t status = ReadStep(step, &header, &blocks, &parts)) return status;
    if (header.state != kDone) return ISAM_OK;
    for (const Part& p : parts) {
        std::string current;
        if (const int16_t status = Current(p, &current)) return status;
        if (current != p.change.before) return ISAM_OK;
    }
    const int16_t status = DropStep(step);
    const int16_t synced = SyncISAM();
    return status != ISAM_OK ? status : synced;
}

// Opens the undo data set NAME, made anew when there is none or when it is
// not one (an unreadable history is no user's data).
int16_t OpenHistory(const char* name) {
    int16_t status = OpenISAM(&history.set, name, &kLayout);
    if (status == ISAM_NO_FILE || status == ISAM_DAMAGED) {
        status = CreateISAM(name, &kLayout);
        if (status == ISAM_OK) status = OpenISAM(&history.set, name, &kLayout);
    }
    return status;
}

}  // namespace

Hold::Hold() { ++history.holds; }
Hold::~Hold() { --history.holds; }

int16_t StartHistory(const char* name) {
    StopHistory();
    history.name = name;
    int16_t status = OpenHistory(name);
    if (status == ISAM_OK) status = ScanSteps();
    if (status != ISAM_OK) {
        if (history.set.dataSet != nullptr) static_cast<void>(CloseISAM(&history.set));
        return status;
    }
    // What a kill left half done is put right first. A data set that cannot
    // be read now leaves its step as it is, to be taken or put right later;
    // the history works all the same and the status says why.
    int16_t repaired = ISAM_OK;
    {
        const Hold hold;
        std::vector<int> steps;
        for (const auto& [step, places] : history.steps) steps.push_back(step);
        for (const int step : steps)
            if (const int16_t s = FinishStep(step); repaired == ISAM_OK) repaired = s;
        if (const int16_t s = ScanSteps(); s != ISAM_OK) {
            static_cast<void>(CloseISAM(&history.set));
            return s;
        }
        if (const int16_t s = DropUnwrittenStep(); repaired == ISAM_OK) repaired = s;
    }
    history.watching = true;
    WatchChangesISAM(OnChange, BeforeSync);
    return repaired;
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
    // Every header is marked free in one message, so that a kill leaves the
    // history whole or empty; the places stay for the steps to come.
    int16_t status = ISAM_OK;
    while (status == ISAM_OK && !history.steps.empty()) status = DropStep(First());
    const int16_t synced = SyncISAM();
    if (status == ISAM_OK) status = synced;
    const int16_t scanned = ScanSteps();
    return status != ISAM_OK ? status : scanned;
}

std::string UndoLabel() { return history.watching ? LabelOf(history.cursor) : ""; }

std::string RedoLabel() { return history.watching ? LabelOf(After(history.cursor)) : ""; }

Outcome UndoStep() {
    if (UndoLabel().empty()) return {};
    return Take(history.cursor, true);
}

Outcome RedoStep() {
    if (RedoLabel().empty()) return {};
    return Take(After(history.cursor), false);
}

int StepCount() { return static_cast<int>(history.steps.size()); }

}  // namespace undo
