// Base services: files and the printer device, the date, path mapping, and
// message boxes answered while the program waits.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/scratch_folder.h"
#include "tests/platform/harness.h"

using harness::RunSteps;

namespace {

class InTemporaryFolder : public testing::Test {
protected:
    // The printer switch is global, not part of the fixture. Resetting it here, even after a
    // failed assertion, keeps one test from leaving the printer off for the next.
    void TearDown() override { PmSetPrinterAvailable(true); }
    // Collects what a shell command writes to standard output. The exit status is dropped and a
    // failed popen gives an empty string, so callers see a missing tool only as missing text; the
    // tests therefore look for the PDF tools first.
    static std::string Run(const std::string& command) {
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return out;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
        return out;
    }
    // The working directory while the test runs.
    testsupport::ScratchWorkingFolder folder{"pennant-files"};
};

// Sends the bytes to the printer device as one job, from open to close. A refused open is returned
// before anything is written, which is how the test with the printer off sees its error; otherwise
// the result is that of the close.
APIRET Print(const std::string& bytes) {
    HFILE prn;
    ULONG action, written = 0;
    APIRET rc = DosOpen("PRN", &prn, &action, 0, 0, 0x12, 0x11, nullptr);
    if (rc != NO_ERROR) return rc;
    DosWrite(prn, bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    EXPECT_EQ(written, bytes.size());
    return DosClose(prn);
}

}  // namespace

TEST_F(InTemporaryFolder, APrintJobBecomesPagesOfFiftySevenLinesInAPdf) {
    std::string job;
    for (int i = 1; i <= 58; ++i) job += "line " + std::to_string(i) + "\n\r";
    job += "\fafter the form feed\n\r";
    // The log may already hold bytes from earlier tests, so only what lies beyond this length is
    // compared.
    size_t before = PmPrintedBytes().size();
    ASSERT_EQ(Print(job), NO_ERROR);
    EXPECT_EQ(PmPrintedBytes().substr(before), job);
    QStringList pdfs = QDir(QStringLiteral("Printouts")).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    std::string pdf = "'Printouts/" + pdfs[0].toStdString() + "'";
    struct stat st;
    ASSERT_EQ(stat(("Printouts/" + pdfs[0].toStdString()).c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The checks above need no outside tool and have run by now; a skip here also leaves out the
    // eighty-column job at the end.
    if (system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    std::string info = Run("pdfinfo " + pdf);
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    // "Pages:" is six characters long, and strtol skips the blanks between it and the number.
    EXPECT_EQ(std::strtol(info.c_str() + pages + 6, nullptr, 10), 3);
    std::string first = Run("pdftotext -layout -f 1 -l 1 " + pdf + " -");
    EXPECT_NE(first.find("line 57"), std::string::npos);
    EXPECT_EQ(first.find("line 58"), std::string::npos);
    EXPECT_NE(Run("pdftotext -f 2 -l 2 " + pdf + " -").find("line 58"), std::string::npos);
    EXPECT_NE(Run("pdftotext -f 3 -l 3 " + pdf + " -").find("after the form feed"), std::string::npos);
    // Eighty columns fit on a line.
    ASSERT_EQ(Print(std::string(79, 'x') + "Z\n\r"), NO_ERROR);
    // Names do not have to sort in the order the jobs were printed, so the new PDF is found by
    // taking the first one's name out of the list.
    const QString firstPdf = pdfs[0];
    pdfs = QDir(QStringLiteral("Printouts")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pdfs.size(), 2);
    pdfs.removeAll(firstPdf);
    ASSERT_EQ(pdfs.size(), 1);
    // Finding the 79 x's and the Z in one piece shows that column 80 was neither wrapped nor cut
    // off.
    EXPECT_NE(Run("pdftotext 'Printouts/" + pdfs[0].toStdString() + "' -").find(std::string(79, 'x') + "Z"),
              std::string::npos);
}

// A job's title names its PDF, with the date and time, and is the PDF's
// document title; a second job in the same second does not overwrite it.
TEST_F(InTemporaryFolder, APrintJobIsNamedByItsTitleAndTime) {
    PmSetPrintJobTitle("Our House/Flat Payee Report");
    ASSERT_EQ(Print("one\n\r"), NO_ERROR);
    // The title is set once and still names this second job, so it lasts until it is changed.
    ASSERT_EQ(Print("two\n\r"), NO_ERROR);
    PmSetPrintJobTitle("");
    const QStringList pdfs = QDir(QStringLiteral("Printouts")).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_GE(pdfs.size(), 2);
    // The slash cannot stand in a file name and becomes a hyphen, while the document title checked
    // below keeps it. The number in brackets is optional because the two jobs may or may not fall
    // in the same second.
    const QRegularExpression named(
        QStringLiteral("^Our House-Flat Payee Report \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2}( \\(\\d+\\))?\\.pdf$"));
    for (const QString& pdf : pdfs) EXPECT_TRUE(named.match(pdf).hasMatch()) << pdf.toStdString();
    if (system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    EXPECT_NE(Run("pdfinfo 'Printouts/" + pdfs[0].toStdString() + "'").find("Our House/Flat Payee Report"),
              std::string::npos);
}

TEST_F(InTemporaryFolder, APrinterSwitchedOffCannotBeOpened) {
    PmSetPrinterAvailable(false);
    size_t before = PmPrintedBytes().size();
    EXPECT_NE(Print("lost\n\r"), NO_ERROR);
    EXPECT_EQ(PmPrintedBytes().size(), before);
    EXPECT_FALSE(QDir(QStringLiteral("Printouts")).exists());
}

// Without a watcher the printed bytes go to the job alone, not to a log.
TEST_F(InTemporaryFolder, PrintedBytesAreKeptOnlyWhileAWatcherIsOn) {
    PmWatch(false);
    ASSERT_EQ(Print("not kept\n\r"), NO_ERROR);
    PmWatch(true);
    // The whole log is compared here, not a tail: switching the watcher off and on again leaves it
    // empty, whatever was printed before.
    EXPECT_EQ(PmPrintedBytes(), "");
    ASSERT_EQ(Print("kept\n\r"), NO_ERROR);
    EXPECT_EQ(PmPrintedBytes(), "kept\n\r");
}

TEST_F(InTemporaryFolder, FilesAreMadeOwnerOnlyUnderTheMappedPath) {
    ASSERT_EQ(mkdir("sub", 0700), 0);
    HFILE f;
    ULONG action = 0, written;
    // Open an existing file only: there is none.
    EXPECT_EQ(DosOpen("sub\\Temp", &f, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, OPEN_ACCESS_WRITEONLY, nullptr),
              static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
    ASSERT_EQ(DosOpen("sub\\Temp", &f, &action, 0, 0, 0x12, 0x11, nullptr), NO_ERROR);
    EXPECT_EQ(action, static_cast<ULONG>(FILE_CREATED));
    EXPECT_EQ(DosWrite(f, "abc", 3, &written), NO_ERROR);
    EXPECT_EQ(DosClose(f), NO_ERROR);
    struct stat st;
    ASSERT_EQ(stat("sub/Temp", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 3);
    // The same flags as the first successful open now find the file there, so the action changes
    // from created to truncated.
    ASSERT_EQ(DosOpen("sub\\Temp", &f, &action, 0, 0, 0x12, 0x11, nullptr), NO_ERROR);
    EXPECT_EQ(action, static_cast<ULONG>(FILE_TRUNCATED));
    DosClose(f);
    // The first close gave up the handle, so a second one must report it as invalid.
    EXPECT_EQ(DosClose(f), static_cast<APIRET>(ERROR_INVALID_HANDLE));
    char host[32];
    PmHostPath("a\\b\\Checks", host, sizeof host);
    EXPECT_STREQ(host, "a/b/Checks");
    // The size counts the terminating zero: five bytes hold four characters, and the rest of the
    // path is cut off.
    PmHostPath("0123456789", host, 5);
    EXPECT_STREQ(host, "0123");
}

TEST(Clock, TheDriverSetsTheDate) {
    PmSetToday(2, 29, 1996);
    DATETIME now;
    ASSERT_EQ(DosGetDateTime(&now), NO_ERROR);
    EXPECT_EQ(now.month, 2);
    EXPECT_EQ(now.day, 29);
    EXPECT_EQ(now.year, 1996);
    // Weekdays count from Sunday as 0, and 29 February 1996 was a Thursday.
    EXPECT_EQ(now.weekday, 4);
    PmClearToday();
    DosGetDateTime(&now);
    EXPECT_GE(now.year, 2024);
}

namespace {

ULONG answer = 0;

// WinMessageBox does not return until the box is answered, so the WM_USER call is still on the
// stack when WM_USER + 1 arrives and enters this procedure a second time. The box style travels in
// mp1, which lets one procedure serve both boxes.
MRESULT EXPENTRY AskingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER)
        answer = WinMessageBox(HWND_DESKTOP, hwnd, "Delete everything?", "Important !!", 0, LONGFROMMP(mp1));
    if (msg == WM_USER + 1) harness::seen.emplace_back("dispatched while the box showed");
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

TEST(MessageBoxes, TheIdleHookAnswersThemAndPostedMessagesGoOn) {
    harness::Frame f = harness::MakeFrame(AskingProc);
    std::vector<std::string> buttons;
    // The first step only posts, so the box opens from the message loop. The later steps run from
    // the idle hook while the box waits, and the message posted by the second is dispatched before
    // the third clicks Cancel.
    RunSteps({[&] { WinPostMsg(f.client, WM_USER, MPFROMLONG(MB_OKCANCEL | MB_ICONEXCLAMATION), MPVOID); },
              [&] {
                  PmMessageBoxInfo box = PmMessageBox();
                  // A failed ASSERT leaves only this lambda; the next step still runs and tries to
                  // click.
                  ASSERT_TRUE(box.showing);
                  EXPECT_EQ(box.title, "Important !!");
                  EXPECT_EQ(box.text, "Delete everything?");
                  buttons = box.buttons;
                  WinPostMsg(f.client, WM_USER + 1, MPVOID, MPVOID);
              },
              [&] { harness::Click(PmMessageBoxButton("Cancel")); }});
    EXPECT_EQ(buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(answer, static_cast<ULONG>(MBID_CANCEL));
    EXPECT_EQ(harness::Logged("dispatched").size(), 1u);
    EXPECT_FALSE(PmMessageBox().showing);
    // Esc on a box with one button answers that button.
    RunSteps({[&] { WinPostMsg(f.client, WM_USER, MPFROMLONG(MB_OK | MB_CRITICAL), MPVOID); },
              [&] { harness::Key(PmMessageBoxWidget(), Qt::Key_Escape); }});
    // The variable still held MBID_CANCEL from the first box, so this value can only come from the
    // second.
    EXPECT_EQ(answer, static_cast<ULONG>(MBID_OK));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f.frame);
    harness::DestroyAll();
}
