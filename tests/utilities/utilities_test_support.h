// Helpers for the data-set utilities' tests: a scratch folder, items built as
// the windows build them, check and payee data sets made through the library,
// and a progress transcript, so that a check is one comparison.
#pragma once

#include "../isam/isam_test_support.h"

#include <string>
#include <vector>

#include "appcore/progress_sink.h"
#include "data/records.h"

namespace utiltest {

// A fresh folder in the temporary folder, and a file's bytes, as the
// library's own tests have them.
using isamtest::ReadFileBytes;
using isamtest::ScratchFolder;

struct ItemFlags {
    bool cleared = false;
    bool credit = false;
    bool voided = false;
};

// An item as the transaction windows store it.
CheckRecord Item(int number, const char* payee, double amount, ItemFlags flags = {});

// The control record with these running values.
ControlRecord Control(double balance, int nonCheckCounter, int nextCheckNumber, const char* date = "12/31/26");

// Creates check data set NAME holding RECORDS in this order, then deletes the
// items numbered DELETED (their slots stay as "***DE"). Fails the test when
// the library refuses.
void MakeCheckSet(const std::string& name, const std::vector<CheckRecord>& records,
                  const std::vector<int>& deleted = {});

// A payee named NAME with PAIDTODATE, its address "1 Main St".
PayeeRecord Payee(const char* name, double paidToDate);
void MakePayeeSet(const std::string& name, const std::vector<PayeeRecord>& payees);
// "NAME TOTAL | ..." of every payee, in key order; the status when the data
// set cannot be opened.
std::string PayeeTotals(const std::string& name);

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool FileExists(const std::string& path);

// The slot images of a data file, header and end slot left out: the bytes
// between the header and the first "/*EOF" slot, 121 a slot.
std::vector<std::string> SlotImages(const std::vector<unsigned char>& file);
std::string Image(const CheckRecord& record);

// Every progress text, one a line; overwritten ones begin with "~".
class Transcript final : public ProgressSink {
public:
    void Line(const char* text) override { text_ += std::string(text) + "\n"; }
    void Overwrite(const char* text) override { text_ += "~" + std::string(text) + "\n"; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace utiltest
