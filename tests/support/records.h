// Records built as the windows store them, so that a test names the fields
// it cares about instead of filling a record by hand: an item (check,
// deposit or withdrawal) with its keys, the control record with its running
// values, a payee. Header only: a test that uses it links the record layouts
// (pennantdata) already.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/records.h"

namespace testsupport {

struct CheckShape {
    int number = 0;
    std::string_view payee;
    double amount = 0.0;
    std::string_view date{};
    bool credit = false;  // a deposit
    bool cleared = false;
    bool voided = false;  // the caller marks a voided item cleared when its test wants that
    char category = '\0';
    std::string_view memo{};
    bool tax = false;
};

// An item with both keys formed from its number and payee; fails the test
// when the number cannot be a key.
inline CheckRecord MakeCheck(const CheckShape& shape) {
    CheckRecord item{};
    CopyText(item.payee, shape.payee);
    EXPECT_TRUE(BuildItemKeys(item, shape.number)) << shape.number;
    CopyText(item.date, shape.date);
    CopyText(item.memo, shape.memo);
    item.amount = shape.amount;
    item.category = shape.category;
    item.isCredit = shape.credit ? 1 : 0;
    item.cleared = shape.cleared ? 1 : 0;
    item.voided = shape.voided ? 1 : 0;
    item.taxItem = shape.tax ? 1 : 0;
    return item;
}

// The control record of a check data set: its balance, the counter of the
// non-check series and the next check number.
inline ControlRecord MakeControl(double balance, int nonCheckCounter, int nextCheckNumber,
                                 const char* date = "12/31/26") {
    ControlRecord control = NewControlRecord(date);
    SetControlTotals(control, balance, nonCheckCounter, nextCheckNumber);
    return control;
}

// A payee NAME with PAIDTODATE (and ADDRESS, when given).
inline PayeeRecord MakePayee(std::string_view name, double paidToDate, std::string_view address = "") {
    PayeeRecord payee{};
    CopyText(payee.payeeName, name);
    CopyText(payee.address, address);
    payee.paidToDate = paidToDate;
    return payee;
}

// RECORD's bytes as a data set stores them, padding and the bytes behind a
// text's NUL included: two records are the same image when these are equal,
// and a failed comparison shows the bytes that differ.
template <typename Record>
std::string ImageOf(const Record& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace testsupport
