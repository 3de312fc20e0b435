// What Pennant does to an OFX or QFX file before and beside the OFX library:
// the text made safe for it, and the fields the library reads wrongly taken
// from the text ourselves.
//
// The library drops the rest of a text after a bare "&", reads "1,234.56" as
// 1.234, and turns dates into moments of the user's time zone. So the file is
// given to it in UTF-8 with every bare "&" escaped, and each transaction's
// date, amount and id, the statement's period, balance, currency and bank
// account are read here from the text: the date as the bank's calendar date,
// the amount in exact cents (an ambiguous amount is refused).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/statement.h"

// One <STMTTRN> as the text writes it.
struct OfxTransactionText {
    int lineNumber = 0;
    CalendarDate date;
    int64_t cents = 0;
    std::string fitId, type, name, memo, checkNumber;  // in the program's characters
    std::string library;     // its text for the library, from <STMTTRN> to the next one (or its own end)
    bool blankAfter = true;  // only blanks stand between it and the next one
};

// The file for the library is LIBRARYHEADER (the header rewritten to say
// UTF-8), then the body in UTF-8 with every bare "&" escaped: LIBRARYBEFORE,
// each transaction's LIBRARY, LIBRARYAFTER. So the library may read it in
// pieces, each a whole file of some of the transactions.
struct PreparedOfx {
    std::string libraryHeader, libraryBefore, libraryAfter;
    StatementFacts facts;
    std::vector<OfxTransactionText> transactions;
};

// The library's file of transactions FIRST to LAST (not included); of none
// when FIRST == LAST.
std::string LibraryText(const PreparedOfx& prepared, std::size_t first, std::size_t last);

// Where the library's pieces of the file begin: the index of each piece's
// first transaction, pieces of about LINES transactions each (1 at least),
// cut only where blanks alone stand between two transactions. {0} when the
// file has no transaction.
std::vector<std::size_t> LibraryPieceStarts(const PreparedOfx& prepared, std::size_t lines);

// True when TEXT begins as an OFX file does ("OFXHEADER:", "<?xml" then
// "<?OFX" or "<OFX>", blanks and a byte-order mark before it allowed).
bool LooksLikeOfx(std::string_view text);

// Prepares the raw bytes of an OFX 1.x (SGML) or 2.x (XML) file. False, with
// ERROR naming the line, when the file is refused: cut short, a transaction
// without a valid date or with an ambiguous or bad amount, a currency other
// than EXPECTEDCURRENCY.
bool PrepareOfx(std::string_view bytes, std::string_view expectedCurrency, PreparedOfx* out, ReadError* error);

// "20260102120000.000[-5:EST]" and the shorter forms: the calendar date of
// the first eight digits, as the bank wrote it. Nothing when they give no date.
std::optional<CalendarDate> OfxDate(std::string_view text);

// TEXT with every "&" that begins no character reference written "&amp;".
std::string EscapeBareAmpersands(std::string_view text);
