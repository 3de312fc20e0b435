/*
 * Carries the report tests between text and files: LoadDataSet turns record text into an open data
 * set, which the caller closes, and RenderReport turns a written report back into text. ReadText
 * supplies the fixture text that goes in and the golden text to compare with.
 */
#include "report_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "reports/report_file.h"

namespace reporttest {

std::string ReadText(const std::string& name) {
    const std::string path = name.starts_with("/") ? name : std::string(REPORT_TEST_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    // Throwing fails the calling test, so a missing golden file cannot pass for an empty one.
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void LoadDataSet(const std::string& name, RecordKind kind, const std::string& tsv, IsamFile* file) {
    std::vector<std::vector<char>> records;
    std::string error;
    // The ASSERT macros need a function that returns void, so the opened data set goes out through
    // file.
    ASSERT_TRUE(ParseRecordText(kind, tsv, &records, &error)) << error;
    ASSERT_EQ(CreateISAM(name.c_str(), &RecordDescriptor(kind)), ISAM_OK);
    ASSERT_EQ(OpenISAM(file, name.c_str()), ISAM_OK);
    for (const std::vector<char>& record : records) ASSERT_EQ(StoreISAM(file, record.data()), ISAM_OK);
}

std::string RenderReport(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "(no file)";
    std::string out;
    ReportLine line;
    int index = 0;
    while (ReadReportLine(file, index, &line)) {
        const char colour = line.colour == kReportBlack  ? 'K'
                            : line.colour == kReportBlue ? 'B'
                            : line.colour == kReportRed  ? 'R'
                                                         : '?';
        out += std::string(1, colour) + "|" + line.text + "|\n";
        ++index;
    }
    // The loop ends at the first line that cannot be read, at the end of the file or before it;
    // comparing the size with the lines read tells the two apart.
    std::fseek(file, 0, SEEK_END);
    if (std::ftell(file) != static_cast<long>(index) * static_cast<long>(sizeof(ReportLine))) out += "(torn)\n";
    std::fclose(file);
    return out;
}

}  // namespace reporttest
