// The report line file: every report is written once into a file of
// fixed-size lines, and the inquiry window shows it and the printer copy is
// made from it. A line is fetched by position, so memory holds only the row
// being drawn.
//
//   offset        size  content
//   i * 259       255   text of line i (from 0), NUL-terminated; nothing after
//                       the NUL is significant; no line-end characters
//   i * 259 + 255 4     colour: 32-bit signed, little-endian: the colour index
//                       the window draws the line in (-1 black, 1 blue, 2 red)
//
// Invariants: the file holds whole lines only; a report's last line index is
// the number of lines less one (every report ends in a closing line, so it
// holds at least one). The file is created readable by its owner only (0600).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

// The file the inquiry window keeps its report in, in the working directory.
inline constexpr const char kReportFileName[] = "Temp";

// The colours a report line can carry; the same numbers as the window
// layer's CLR_BLACK, CLR_BLUE and CLR_RED.
inline constexpr int32_t kReportBlack = -1;
inline constexpr int32_t kReportBlue = 1;
inline constexpr int32_t kReportRed = 2;

#pragma pack(push, 1)
struct ReportLine {
    char text[255];
    int32_t colour;
};
#pragma pack(pop)
static_assert(sizeof(ReportLine) == 259);
static_assert(sizeof(ReportLine::text) == 255);

// Writes one report: creates its file anew and appends lines, each with one
// write of 259 bytes through a stream with a large buffer (a full register's
// report is some megabytes).
class ReportLineWriter {
public:
    // Removes PATH if it exists and creates it afresh, mode 0600 (an old file
    // or a link planted under that name is never written through).
    explicit ReportLineWriter(const char* path);
    ~ReportLineWriter();
    ReportLineWriter(const ReportLineWriter&) = delete;
    ReportLineWriter& operator=(const ReportLineWriter&) = delete;

    // TEXT is cut to 254 characters (and at an embedded NUL).
    void Append(std::string_view text, int32_t colour);

    // Closes the file. The report's last line index (lines - 1), or -1 when
    // the file could not be created or a write failed (disk full, ...).
    int Finish();

private:
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // the stream's; outlives it
    int lines_ = 0;
    bool failed_ = false;
};

// Reads line INDEX of the open report line file FILE into LINE. False (LINE
// empty, colour black) when FILE is null or holds no whole line INDEX.
bool ReadReportLine(std::FILE* file, int index, ReportLine* line);
