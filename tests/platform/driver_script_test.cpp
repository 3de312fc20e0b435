// The driver's script syntax: words, quotes, and the checks made before
// anything runs.
#include <gtest/gtest.h>

#include <Qt>

#include "tools/pennant-drive/script.h"

TEST(DriverScript, WordsAndQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"expect 999 \"Deposit Accepted\"", {"expect", "999", "Deposit Accepted"}},
        {"type 810 \"\"", {"type", "810", ""}},
        {"expect-text \"say \\\"hi\\\" \\\\ bye\"", {"expect-text", "say \"hi\" \\ bye"}},
        {"expect-file sub\\Checks.IDT", {"expect-file", "sub\\Checks.IDT"}},
        {"  key\tTab   Tab  ", {"key", "Tab", "Tab"}},
        {"expect-record Accnt 0 \"accountName=Checking Account\"",
         {"expect-record", "Accnt", "0", "accountName=Checking Account"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(drive::SplitWords(c.line, &words, &error)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(drive::SplitWords("expect 1 \"open", &words, &error));
    // A closing quote has to end the word, so text directly after it is an error just as a missing
    // quote is.
    EXPECT_FALSE(drive::SplitWords("expect 1 \"a\"b", &words, &error));
}

TEST(DriverScript, StepsAreCheckedBeforeAnythingRuns) {
    std::vector<drive::Step> steps;
    std::string error;
    ASSERT_TRUE(
        drive::ParseScript("# set-up\n\ntoday 02/29/96\nstart\n  key Alt+F4 Shift+Tab a\nexpect-exit", &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].line, 5);
    EXPECT_EQ(steps[2].text, "key Alt+F4 Shift+Tab a");
    const std::pair<const char*, const char*> bad[] = {
        {"today 2/29/96", "1: the date must be MM/DD/YY"},
        {"start\nclick OK", "2: not a number: OK"},
        {"load Checks cheque x.tsv", "1: the kind must be"},
        {"key Hyper+A", "1: no such key: Hyper+A"},
        {"scroll sideways", "1: the scroll action"},
        {"scroll to", "1: `scroll to` takes a position"},
        {"expect-menu 4 grey", "1: the state must be"},
        {"expect-record Checks 0100 amount", "1: expected FIELD=VALUE"},
        {"close now", "1: wrong number of words for close"},
        {"printer on", "1: the only printer step"},
    };
    for (auto [script, message] : bad) {
        EXPECT_FALSE(drive::ParseScript(script, &steps, &error)) << script;
        // Matching at position 0 ties down the line number and the start of the message, and
        // leaves the rest of the wording free to change.
        EXPECT_EQ(error.rfind(message, 0), 0u) << script << " gave " << error;
    }
}

TEST(DriverScript, KeyNames) {
    int key = 0, mods = 0;
    std::string text;
    ASSERT_TRUE(drive::ParseKey("Enter", &key, &mods, &text));
    EXPECT_EQ(key, Qt::Key_Return);
    ASSERT_TRUE(drive::ParseKey("Ctrl+Shift+F12", &key, &mods, &text));
    EXPECT_EQ(key, Qt::Key_F12);
    EXPECT_EQ(mods, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(drive::ParseKey("Backtab", &key, &mods, &text));
    EXPECT_EQ(mods, Qt::ShiftModifier);
    ASSERT_TRUE(drive::ParseKey("q", &key, &mods, &text));
    EXPECT_EQ(key, Qt::Key_Q);
    EXPECT_EQ(text, "q");
    ASSERT_TRUE(drive::ParseKey("Alt+x", &key, &mods, &text));
    // The string still held "q" from the call before, so this also shows that ParseKey empties it
    // for a key that types nothing.
    EXPECT_EQ(text, "");
    // F12 passed above, so the function keys end there; a modifier with no key after it is refused
    // too.
    EXPECT_FALSE(drive::ParseKey("F13", &key, &mods, &text));
    EXPECT_FALSE(drive::ParseKey("Alt+", &key, &mods, &text));
}
