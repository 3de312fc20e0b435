// The OFX and QFX reader: the file prepared by us, parsed by the OFX library
// in a program of its own (pennant-ofx) with a time and memory limit, and the
// two joined.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "statements/statement.h"

inline constexpr const char kUnreadableStatement[] = "The statement file could not be read";

struct OfxLimits {
    int seconds = 20;                              // wall-clock (and CPU) time the library may take
    long long memoryBytes = 1024LL * 1024 * 1024;  // address space pennant-ofx may have
    std::string program;                           // the program to run; "": pennant-ofx, found as usual
    int programsAtOnce = 8;                        // the library reads the file in pieces, this many at once
    std::size_t linesPerPiece = 0;                 // transactions in a piece; 0: chosen from the file's count
};

// Reads the raw bytes of an OFX or QFX file into OUT. A crash, a hang or a
// refusal of the library gives kUnreadableStatement; a file we refuse
// ourselves gives the line. False leaves OUT empty.
bool ReadOfx(std::string_view bytes, std::string_view expectedCurrency, const OfxLimits& limits, Statement* out,
             ReadError* error);
