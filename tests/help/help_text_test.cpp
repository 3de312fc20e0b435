// The help text: what its sources in help/ hold, and what the built "Help"
// data set holds.
//
// The Help dialog reads a page as part 1 (key "TT PP 01") followed by an
// optional part 2 ("TT PP 02"), shows page 1 first and goes on with Next Page
// until a page has no part 1. A topic without page 1 shows "Help is currently
// not available for this function"; a gap in the pages hides every page after
// it; a part 2 without its part 1 is never shown; a part over 400 characters
// does not fit the record. These tests catch each of those in the sources,
// then check that the build stored exactly the sources' records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The topics the program asks for, with the titles the Help dialog gives them.
const std::map<int, std::string> kTopics = {
    {0, "System Help"},          {1, "New Features/Changes"}, {5, "Category Update Help"}, {7, "Payee Update Help"},
    {10, "Deposit Help"},        {15, "Withdrawal Help"},     {20, "Inquiry/Print Help"},  {30, "Data Correction Help"},
    {35, "Void Check Help"},     {40, "Clearing Help"},       {45, "Balancing Help"},      {47, "Import Help"},
    {50, "Account Update Help"},
};

constexpr std::size_t kMaxPartLength = 400;  // a HelpRecord holds 400 characters and a NUL

// The dialog's text area shows about 13 lines of 60 to 70 average
// characters; wrapping at 58 leaves room for letters wider than the average.
constexpr std::size_t kTextColumns = 58;
constexpr std::size_t kTextLines = 13;

struct HelpPart {
    int topic = 0, page = 0, part = 0;
    std::string line;   // "TT PP NN<TAB>text" as in the source
    std::string text;   // the text as the dialog shows it (line breaks real)
    std::string where;  // file:line
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Unescape(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            plain += '\n';
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \r") == std::string::npos; }

// Parses one record line; false with a reason in WHY.
bool ParseLine(const std::string& line, HelpPart* part, std::string* why) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos) {
        *why = "not exactly one tab";
        return false;
    }
    const std::string key = line.substr(0, tab);
    if (key.size() != 8 || !IsDigit(key[0]) || !IsDigit(key[1]) || key[2] != ' ' || !IsDigit(key[3]) ||
        !IsDigit(key[4]) || key[5] != ' ' || !IsDigit(key[6]) || !IsDigit(key[7])) {
        *why = "key \"" + key + "\" is not \"TT PP NN\"";
        return false;
    }
    part->topic = std::stoi(key.substr(0, 2));
    part->page = std::stoi(key.substr(3, 2));
    part->part = std::stoi(key.substr(6, 2));
    part->line = line;
    part->text = Unescape(line.substr(tab + 1));
    return true;
}

// Every record line of the help sources (NN-topic.txt), in file order. Lines
// starting with "#" and blank lines are skipped, as pennant-data load does.
std::vector<HelpPart> ReadSources(std::vector<std::string>* problems) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(HELP_SOURCE_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 7 && IsDigit(name[0]) && IsDigit(name[1]) && name[2] == '-' &&
            entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<HelpPart> parts;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (IsBlank(line) || line[0] == '#') continue;
            HelpPart part;
            std::string why;
            part.where = file.filename().string() + ":" + std::to_string(number);
            if (ParseLine(line, &part, &why))
                parts.push_back(part);
            else
                problems->push_back(part.where + ": " + why);
        }
    }
    return parts;
}

class HelpSources : public ::testing::Test {
protected:
    void SetUp() override {
        parts_ = ReadSources(&problems_);
        ASSERT_FALSE(parts_.empty()) << "no help sources in " << HELP_SOURCE_DIR;
        for (const HelpPart& part : parts_) byTopic_[part.topic][part.page][part.part] = &part;
    }
    std::vector<HelpPart> parts_;
    std::vector<std::string> problems_;
    std::map<int, std::map<int, std::map<int, const HelpPart*>>> byTopic_;  // topic, page, part
};

std::string Join(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

TEST_F(HelpSources, EveryLineIsAKeyAndATextAndNoKeyRepeats) {
    std::map<std::string, std::string> seen;  // key -> where
    for (const HelpPart& part : parts_) {
        const std::string key = part.line.substr(0, 8);
        auto [it, fresh] = seen.emplace(key, part.where);
        if (!fresh) problems_.push_back(part.where + ": key " + key + " already at " + it->second);
    }
    EXPECT_EQ(Join(problems_), "");
}

TEST_F(HelpSources, EveryTopicTheProgramAsksForHasPageOneAndNoOtherTopicExists) {
    std::vector<std::string> problems;
    for (const auto& [topic, title] : kTopics)
        if (!byTopic_.contains(topic) || !byTopic_[topic].contains(1) || !byTopic_[topic][1].contains(1))
            problems.push_back("topic " + std::to_string(topic) + " (" + title + ") has no page 1");
    for (const auto& [topic, pages] : byTopic_)
        if (!kTopics.contains(topic))
            problems.push_back("topic " + std::to_string(topic) + " is asked for by no window");
    EXPECT_EQ(Join(problems), "");
}

// The commands added to the main window and to inquiry mode have no window
// of their own with a help topic: the help that F1 gives where they are
// chosen explains them, on a page reached with Next Page from page 1.
TEST_F(HelpSources, EachLaterCommandIsExplainedInTheHelpOfWhereItIsChosen) {
    struct Case {
        int topic;           // the help F1 gives there
        const char* phrase;  // what the page says
    } cases[] = {
        {0, "Correct > Undo (or Ctrl+Z)"},
        {0, "Correct > Redo (or Ctrl+Y)"},
        {0, "File > Restore Backup"},
        {0, "folder Backups of your data folder"},
        {0, "File > Export"},
        {0, "List > Find (Ctrl+F)"},
        {0, "List > Show Uncleared Only"},
        {0, "List > Bills Due"},
        {0, "Balance > Import Statement"},
        {47, "Import Statement reads"},
        {20, "Summary by Category shows"},
        {20, "Chart: Spending by Category draws"},
        {20, "Chart: Balance over Time draws"},
        {20, "File > Save Chart as PNG"},
        {20, "The Year menu chooses"},
    };
    std::vector<std::string> problems;
    for (const Case& c : cases) {
        bool found = false;
        const auto& pages = byTopic_[c.topic];
        for (int page = 1; pages.contains(page) && pages.at(page).contains(1) && !found; ++page) {
            std::string shown;
            for (const auto& [part, where] : pages.at(page)) shown += where->text;
            found = shown.find(c.phrase) != std::string::npos;
        }
        if (!kTopics.contains(c.topic) || !found)
            problems.push_back("topic " + std::to_string(c.topic) + " does not say \"" + c.phrase + "\"");
    }
    EXPECT_EQ(Join(problems), "");
}

TEST_F(HelpSources, NoPartIsLongerThan400Characters) {
    std::vector<std::string> problems;
    for (const HelpPart& part : parts_)
        if (part.text.size() > kMaxPartLength)
            problems.push_back(part.where + ": " + std::to_string(part.text.size()) + " characters");
    EXPECT_EQ(Join(problems), "");
}

TEST_F(HelpSources, EveryPageIsReachableWithNextPage) {
    std::vector<std::string> problems;
    for (const auto& [topic, pages] : byTopic_) {
        const std::string name = "topic " + std::to_string(topic);
        int expected = 1;
        for (const auto& [page, partsOfPage] : pages) {
            if (page != expected)
                problems.push_back(name + ": page " + std::to_string(page) + " follows page " +
                                   std::to_string(expected - 1));
            expected = page + 1;
            for (const auto& [part, where] : partsOfPage)
                if (part != 1 && part != 2) problems.push_back(where->where + ": part " + std::to_string(part));
            if (!partsOfPage.contains(1))
                problems.push_back(name + ": page " + std::to_string(page) + " has no part 1");
        }
    }
    EXPECT_EQ(Join(problems), "");
}

// Greedy word wrap of TEXT at COLUMNS, as a word-wrapped text area does it;
// every line break starts a new line, and an empty paragraph is a line.
std::size_t WrappedLines(const std::string& text, std::size_t columns) {
    std::size_t lines = 0;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word;
        std::size_t length = 0;
        std::size_t paragraphLines = 1;
        while (words >> word) {
            while (word.size() > columns) {  // a word wider than the area is broken
                if (length > 0) ++paragraphLines;
                word.erase(0, columns);
                ++paragraphLines;
                length = 0;
            }
            if (length == 0)
                length = word.size();
            else if (length + 1 + word.size() <= columns)
                length += 1 + word.size();
            else {
                ++paragraphLines;
                length = word.size();
            }
        }
        lines += paragraphLines;
    }
    if (!text.empty() && text.back() == '\n') ++lines;
    return lines;
}

TEST(HelpWrap, CountsLinesAsTheTextAreaBreaksThem) {
    struct Case {
        const char* text;
        std::size_t columns, lines;
    } cases[] = {
        {"one line", 58, 1},
        {"aaaa bbbb cccc", 9, 2},  // "aaaa bbbb" fits nine columns exactly
        {"aaaa bbbb cccc", 8, 3},
        {"first\n\nthird", 58, 3},  // an empty paragraph takes a line
        {"ends with a break\n", 58, 2},
        {"abcdefghij", 4, 3},  // a word wider than the area is broken
    };
    for (const Case& c : cases) EXPECT_EQ(WrappedLines(c.text, c.columns), c.lines) << c.text;
}

TEST_F(HelpSources, EveryPageFitsTheHelpDialogsTextArea) {
    std::vector<std::string> problems;
    for (const auto& [topic, pages] : byTopic_)
        for (const auto& [page, partsOfPage] : pages) {
            std::string shown;  // part 1 followed by part 2, as the dialog shows the page
            for (const auto& [part, where] : partsOfPage) shown += where->text;
            const std::size_t lines = WrappedLines(shown, kTextColumns);
            if (lines > kTextLines)
                problems.push_back("topic " + std::to_string(topic) + " page " + std::to_string(page) + ": " +
                                   std::to_string(lines) + " lines");
        }
    EXPECT_EQ(Join(problems), "");
}

// The records of the built data set, as `pennant-data dump Help` prints them
// in its folder: one "key<TAB>text" line a record in key order.
TEST(HelpDataSet, HoldsExactlyTheRecordsOfTheSources) {
    const std::string tool = PENNANT_DATA;
    if (tool.empty()) GTEST_SKIP() << "pennant-data is not built in this tree, so there is no Help data set";

    std::vector<std::string> problems;
    std::vector<HelpPart> parts = ReadSources(&problems);
    ASSERT_EQ(Join(problems), "");
    std::set<std::string> wanted;
    for (const HelpPart& part : parts) wanted.insert(part.line);

    const std::string command = "cd '" + std::string(HELP_BUILD_DIR) + "' && '" + tool + "' dump Help 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << command;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_EQ(status, 0) << command << "\n" << output;

    std::set<std::string> stored;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '#') stored.insert(line);

    // Only the differences, so that a failure names the records concerned.
    std::vector<std::string> differences;
    for (const std::string& record : wanted)
        if (!stored.contains(record)) differences.push_back("not in the data set: " + record);
    for (const std::string& record : stored)
        if (!wanted.contains(record)) differences.push_back("not in the sources:  " + record);
    EXPECT_EQ(Join(differences), "");
}

}  // namespace
