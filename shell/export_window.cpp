/*
 * Saves one year's register as a text file. ExportRegisterCommand lists a filter for each format
 * and year, turns the chosen filter back into both, then reads the records and category names,
 * builds the register, formats it and writes it whole. A read or write that fails, or a register
 * that is refused, is told in a message box and ends the command, so the success message comes
 * only after the write.
 */
#include "shell/export_window.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "appcore/app_state.h"
#include "data/year_archive.h"
#include "ledger/account_data.h"
#include "ledger/atomic_file.h"
#include "ledger/check_register.h"
#include "ledger/export_text.h"
#include "platform/pm.h"

namespace {

enum class Format { kCsv, kQif, kJournal };

struct FormatInfo {
    Format format;
    const char* name;
    const char* extension;
};

const FormatInfo kFormats[] = {
    {Format::kCsv, "CSV", ".csv"},
    {Format::kQif, "QIF", ".qif"},
    {Format::kJournal, "Journal", ".journal"},
};
// Must match the number of entries in kFormats: filter indexes are divided by it.
constexpr int kFormatCount = 3;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void Tell(const std::string& text, const char* title, ULONG icon) {
    WinMessageBox(HWND_DESKTOP, app.clientWindow, text.c_str(), title, 0, MB_OK | icon);
}

// Filters run by year, then by format, and ExportRegisterCommand relies on that order: with years
// 2022 and 2023, index 5 is the third format of 2022, Journal.
std::string Filters(const std::vector<int>& years) {
    std::string filters;
    for (size_t y = 0; y <= years.size(); ++y) {
        const std::string which = y == 0 ? std::string("current year") : std::to_string(years[y - 1]);
        for (const FormatInfo& f : kFormats) {
            if (!filters.empty()) filters += ";;";
            filters += std::string(f.name) + ", " + which + " (*" + f.extension + ")";
        }
    }
    return filters;
}

}  // namespace

void ExportRegisterCommand() {
    const std::string checks = AccountDataSetName(app.checkFileName);
    const std::vector<int> years = ArchivedYears(checks);
    const std::string filters = Filters(years);
    FILEDLG dialog;
    dialog.fl = FDS_SAVEAS_DIALOG;
    dialog.pszTitle = "Export";
    dialog.pszFilter = filters.c_str();
    if (WinFileDlg(app.clientWindow, &dialog) != DID_OK) return;

    std::string path = dialog.szFullFile;
    // Index 4 gives year position 4 / 3 = 1, the first archived year, and format 4 % 3 = 1, QIF.
    const int yearIndex = dialog.filterIndex / kFormatCount;
    const FormatInfo* format = &kFormats[dialog.filterIndex % kFormatCount];
    bool named = false;
    for (const FormatInfo& f : kFormats)
        if (EndsWith(path, f.extension)) format = &f, named = true;
    // Done before the check below, so that the question is about the file that will be written.
    if (!named) path += format->extension;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 &&
        WinMessageBox(HWND_DESKTOP, app.clientWindow, (path + " exists already. Replace it?").c_str(), "Export", 0,
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != MBID_YES)
        return;

    // Year 0 means the current register, also for an index past the list.
    const int year = yearIndex == 0 || yearIndex > static_cast<int>(years.size()) ? 0 : years[yearIndex - 1];
    std::string error;
    ControlRecord control{};
    std::vector<CheckRecord> records;
    CategoryNames names;
    // The names are read only once the records are, so error belongs to the read that failed.
    if (!ReadCheckRecords(year != 0 ? ArchiveDataSetName(checks, year) : checks, &control, &records, &error) ||
        !ReadCategoryNames(AccountDataSetName(app.categoryFileName), &names, &error))
        return Tell(error, "Error", MB_CRITICAL);
    const Register reg = BuildRegister(control, records);
    if (const std::optional<std::string> refusal = ExportRefusal(reg))
        return Tell("The register cannot be exported: " + *refusal, "Error", MB_CRITICAL);
    const std::string text = format->format == Format::kCsv ? CsvText(reg, names)
                             : format->format == Format::kQif
                                 ? QifText(reg, names)
                                 : JournalText(reg, names, FieldText(app.accountRec.accountName));
    if (!WriteFileWhole(path, text, &error)) return Tell(error, "Error", MB_CRITICAL);
    // Without a slash the whole path is shown.
    const size_t slash = path.find_last_of('/');
    Tell("The register was exported to " + path.substr(slash == std::string::npos ? 0 : slash + 1), "Export",
         MB_ICONASTERISK);
}
