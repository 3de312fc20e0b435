/*
 * Turns one account's register into CSV, QIF or journal text and writes it to a file. The
 * arguments are checked completely before any data set is read; then the account record leads to
 * the names of its check and category sets, whose records become a Register, and the Register
 * becomes text. The output file is written as the last step, so an earlier failure does not touch
 * it.
 */
#include "tools/pennant-data/export_command.h"

#include <cstdio>
#include <optional>

#include "data/year_archive.h"
#include "ledger/account_data.h"
#include "ledger/atomic_file.h"
#include "ledger/check_register.h"
#include "ledger/export_text.h"

namespace {

const char kExportUsage[] = "usage: pennant-data export csv|qif|journal [--account ID] [--year YYYY] FILE\n";

// For mistakes on the command line: the usage text follows the reason, and the status is 2.
// ExportFailed leaves the usage out and gives 1.
int ExportUsage(const std::string& why) {
    std::fprintf(stderr, "pennant-data: %s\n%s", why.c_str(), kExportUsage);
    return 2;
}

int ExportFailed(const std::string& why) {
    std::fprintf(stderr, "pennant-data: %s\n", why.c_str());
    return 1;
}

std::optional<int> YearArgument(const std::string& text) {
    // With exactly four digits, std::stoi can neither throw nor overflow. "0026" is accepted and
    // means year 26.
    if (text.size() != 4 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoi(text);
}

}  // namespace

int ExportCommand(const std::vector<std::string>& args) {
    if (args.empty()) return ExportUsage("export takes a format and a file");
    const std::string& format = args[0];
    if (format != "csv" && format != "qif" && format != "journal")
        return ExportUsage("unknown format \"" + format + "\"");
    std::string accountId = "0", file;
    std::optional<int> year;
    // Options and FILE may come in any order after the format. An option given twice keeps its
    // last value, while a second FILE is refused.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--account" || arg == "--year") {
            // Has to come before the ++i below, which would otherwise step past the last argument.
            if (i + 1 == args.size()) return ExportUsage(arg + " takes a value");
            const std::string& value = args[++i];
            if (arg == "--account") {
                if (value.size() != 1) return ExportUsage("an account id is one character, not \"" + value + "\"");
                accountId = value;
            } else {
                year = YearArgument(value);
                if (!year) return ExportUsage("a year has four digits, not \"" + value + "\"");
            }
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            // A name beginning with "-" is refused as an unknown option; such a file can be given
            // as "./-name".
            file = arg;
        } else {
            return ExportUsage("unexpected \"" + arg + "\"");
        }
    }
    if (file.empty()) return ExportUsage("no file to write");

    std::string error;
    AccountRecord account{};
    ControlRecord control{};
    std::vector<CheckRecord> records;
    CategoryNames names;
    // A closed year is read from its archive; a year not closed is that
    // year's part of the register.
    if (!ReadAccountRecord(accountId, &account, &error)) return ExportFailed(error);
    // HasArchive is asked only when a year was given, which also keeps *year from being read while
    // empty.
    const bool archived = year && HasArchive(CheckSetName(account), *year);
    const std::string checks = archived ? ArchiveDataSetName(CheckSetName(account), *year) : CheckSetName(account);
    // Category names come from the account's current set even when the checks come from an
    // archive.
    if (!ReadCheckRecords(checks, &control, &records, &error) ||
        !ReadCategoryNames(CategorySetName(account), &names, &error))
        return ExportFailed(error);

    Register reg = BuildRegister(control, records);
    // An archive is used whole, so only the running register is cut down to the year.
    if (year && !archived) reg = YearOf(reg, *year);
    // Asked after the cut, so a refusal concerns only the items that would be written.
    if (const std::optional<std::string> refusal = ExportRefusal(reg))
        return ExportFailed("the register cannot be exported: " + *refusal);

    // The format was checked at the start, so what is neither csv nor qif here is journal, the one
    // format that also takes the account's name.
    const std::string text = format == "csv"   ? CsvText(reg, names)
                             : format == "qif" ? QifText(reg, names)
                                               : JournalText(reg, names, FieldText(account.accountName));
    if (!WriteFileWhole(file, text, &error)) return ExportFailed(error);
    return 0;
}
