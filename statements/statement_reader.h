// Reading a statement file, whatever its format: OFX, QFX, QIF or CSV,
// recognised from the content, never from the name.
#pragma once

#include <string>
#include <string_view>

#include "statements/ofx_reader.h"
#include "statements/statement.h"

inline constexpr std::size_t kMaxStatementBytes = std::size_t{50} * 1024 * 1024;

struct ReadOptions {
    std::vector<CsvColumn> csvColumns;          // empty: the CSV header's names
    DateOrder dateOrder = DateOrder::kUnknown;  // CSV and QIF; kUnknown: decided from the dates
    std::string currency = "USD";               // a statement in another currency is refused
    OfxLimits ofxLimits;
};

// Reads BYTES, the whole file. Every line gets its id (AssignLineIds). False,
// with ERROR naming the line, when the file is refused: OUT is then empty.
bool ReadStatement(std::string_view bytes, const ReadOptions& options, Statement* out, ReadError* error);

// The same for the file at PATH (refused when larger than 50 MB or unreadable).
bool ReadStatementFile(const std::string& path, const ReadOptions& options, Statement* out, ReadError* error,
                       std::string* bytes = nullptr);

const char* FormatName(StatementFormat format);  // "OFX", "QIF", "CSV"
