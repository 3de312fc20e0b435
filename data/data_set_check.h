// Checking data sets on disk: what `pennant-data check` reports, for users
// and for the tests that kill, fault and fuzz the program.
//
// The checker reads a data file byte by byte itself, never through the
// library, so that it sees what the library would hide (a torn last slot,
// bytes behind the end slot) and changes nothing (the library repairs such
// a file when it opens it). It takes no lock: a data set that a running
// program is writing is read as it stands at that moment.
//
// What it checks, one problem text for each fault found:
//   - the header: magic "PNNTIDT1", record length and keys of one of the
//     kinds Pennant keeps, its spare words and bytes zero;
//   - the slots: the file is the header, whole slots, then the end slot
//     ("/*EOF" then zero bytes) and behind it nothing but spare end slots of
//     the same form (the library may keep some ready for later stores);
//     deleted slots ("***DE") are skipped; the key-1 values of the live slots
//     are unique;
//   - every live record against its layout: texts NUL-terminated within their
//     fields, flags 0 or 1, amounts finite, letters "A" to "Z", and per kind:
//       account   accountId one character; dataSetPath empty or ending in "\"
//       check     number four digits equal to itemNumber (1 to 9999); payeeKey
//                 "%-25s%04d" of payee and itemNumber; amount above 0; taxItem,
//                 cleared, isCredit, voided flags; the spare byte 0; category a
//                 letter or empty (0), as the records' text form allows
//       control   (number "0000") payee "..Control Record", payeeKey of that
//                 payee and 0; cleared 1, which keeps it out of every list of
//                 open items; the next suggested check (isCredit) 0 or above;
//                 the non-check counter (minus itemNumber) from 1 to 3999, and
//                 6000 + it a number no item carries (see below)
//       payee     no pseudo-payee (a name beginning with "."); printFlag a flag;
//                 paidToDate finite
//       category  letter "A" to "Z" followed by a 0 byte; all 26 letters present
//       help      key "TT PP NN"
//   - a check data set holds its control record.
//
// The non-check counter: after every stored deposit or withdrawal the program
// moves the counter to the next number from 6001 to 9999 that no item
// carries (upward, then again from 6001) and writes it into the control
// record. So in a sound data set 6000 + the counter is free, and a counter
// that points at a number in use means the control record missed the update
// that follows a stored item (its balance is then stale too). The counter is
// not required to lie above every non-check number in use: a check may carry
// a number from 6001 up, and a series that passed 9999 starts again at 6001.
// When all of 6001 to 9999 are in use the program has no number to give, and
// its counter may point at any of them or at 4000 (one past 3999).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/record_text.h"

inline constexpr std::size_t kMostListedProblems = 1000;

struct DataFileCheck {
    // The kind the header names; nullopt when it names none (then no record
    // was checked).
    std::optional<RecordKind> kind;
    // One text per problem, without the data set's name: "slot 3 (key 0101):
    // cleared is 2, not 0 or 1", or for the file as a whole "no end slot ...".
    // Slots are counted from 0, as the data file's layout numbers them.
    std::vector<std::string> problems;
    // A fault for which the library refuses to open the file (ISAM_DAMAGED):
    // no header or a header it cannot take, or a key-1 value that repeats.
    // Otherwise, for a kind the header names, the library opens the file.
    bool refused = false;
    // The live records that the library would read, in slot order: those of
    // the whole slots before the first end slot, deleted ones left out (as
    // many as the call asked to keep).
    std::vector<std::vector<char>> liveRecords;
    // Problems beyond the first kMostListedProblems are counted here rather
    // than listed, so that a file full of faults is checked in bounded memory.
    std::size_t unlisted = 0;
    // The system refused a read part way: the last problem says so, and the
    // ones before it concern what was read until then.
    bool readFailed = false;
};

// Which live records a check keeps in liveRecords.
enum class RecordsKept {
    kNone,
    kAll,
    kFirstOfEachKey,  // the first live record of each key-1 value
};

// Checks the data file image FILE, keeping every live record. When EXPECTED
// is given, a header naming another kind is a problem too (the records are
// then checked as the kind the header names).
DataFileCheck CheckDataFile(std::span<const unsigned char> file, std::optional<RecordKind> expected = std::nullopt);

struct DataSetCheck : DataFileCheck {
    bool found = false;  // the data file exists and could be read
};

// Reads the data file of data set NAME (as the program names it: "Checks",
// "sub\Checks"; the file is HostPath(NAME) + ".IDT") and checks it. A file
// that does not exist or cannot be read is a problem (the last), with found
// false.
// The file is read through one buffer of 64 KiB, a slot at a time, and
// zero-filled holes of a sparse file are passed over: besides that buffer
// the check keeps only the key-1 values of the live records (to find one
// that repeats), the numbers of a check data set's items (at most 9999),
// the first 1000 problem texts, and the records KEPT asks for. So memory
// grows with the live records' keys, never with the file's bytes, and a
// file longer than any data set can be is refused before its slots are read.
DataSetCheck CheckDataSet(std::string_view name, std::optional<RecordKind> expected = std::nullopt,
                          RecordsKept kept = RecordsKept::kNone);

// What the checker would report of RECORDS (images of KIND, in store order)
// as the records of one data set: each problem of one record with its index
// in RECORDS and the text without the slot ("amount is -5, not above 0").
// The data set's own problems (no control record, a category letter
// missing) are left out, and so is any past the first kMostListedProblems
// of the records. `pennant-data load` refuses a file with any.
struct RecordProblem {
    std::size_t record;
    std::string text;
};
std::vector<RecordProblem> CheckRecordImages(RecordKind kind, const std::vector<std::vector<char>>& records);

// One data set of the account master's, checked.
struct CheckedDataSet {
    std::string name;                   // as the program names it
    std::vector<std::string> problems;  // as DataFileCheck's
    // For a data set that is missing without fault, what to say instead of
    // "ok" (the data sets of an account that was never opened, which the
    // program creates when it first opens it). Empty otherwise.
    std::string remark;
};

// Checks the account master "Accnt" of the working directory and every data
// set it names: for each account (in accountId order) dataSetPath + checkFile,
// categoryFile and payeeFile, each as the kind it must hold, and dataSetPath +
// "Help" when that file exists. A data set named by several accounts is
// checked once. An account whose check data set is missing was never opened:
// its missing data sets get a remark, not a problem (its payee or category
// data set may be there, when another account names the same one); with the
// check data set there, a missing payee or category data set is a problem. False with a message in ERROR (and RESULTS
// empty) when the account master's data file cannot be read; a damaged one is checked and its readable records are
// followed.
bool CheckAccountDataSets(std::vector<CheckedDataSet>* results, std::string* error);
