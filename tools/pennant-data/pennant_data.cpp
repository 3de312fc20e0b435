// pennant-data: any data set to and from tab-separated text.
//
//   pennant-data dump NAME              the live records of NAME, in key-1 order
//   pennant-data load NAME KIND [FILE]  NAME created afresh with the records of FILE
//                                       (standard input without FILE)
//   pennant-data check [NAME...]        each data set NAME checked byte by byte; without
//                                       NAME, the account master "Accnt" of the working
//                                       directory and every data set it names
//   pennant-data export FORMAT [--account ID] [--year YYYY] FILE
//                                       the account's register as csv, qif or journal
//                                       (tools/pennant-data/export_command.h)
//
// NAME is a data set's name as the program forms it ("Checks", "sub\Checks").
// The text form is data/record_text.h's. A load checks every line before it
// creates anything, so a refused file leaves the data set as it was.
//
// A check prints one line per problem ("NAME: slot N (key K): what is wrong")
// and one closing line per data set ("NAME: ok", "NAME: 2 problems"). What it
// checks is data/data_set_check.h's.
//
// Exit status: 0 done (check: no problem); 1 a refused file, a library error
// (message on standard error) or a problem found by check; 2 a usage error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set_check.h"
#include "data/data_set_kind.h"
#include "data/folder_lock.h"
#include "data/host_path.h"
#include "data/load_data_set.h"
#include "data/record_text.h"
#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "isam/isam.h"
#include "statements/import_command.h"
#include "tools/pennant-data/export_command.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: pennant-data dump NAME\n"
    "       pennant-data load NAME KIND [FILE]\n"
    "       pennant-data check [NAME...]\n"
    "       pennant-data export csv|qif|journal [--account ID] [--year YYYY] FILE\n"
    "KIND is account, check, payee, category or help; NAME as the program names\n"
    "the data set (Checks, sub\\Checks); without FILE, load reads standard input.\n"
    "check without NAME checks Accnt and every data set its accounts name.\n";

int Usage(const std::string& why) {
    std::fprintf(stderr, "pennant-data: %s\n%s", why.c_str(), kUsage);
    return kExitUsage;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "pennant-data: %s\n", message.c_str());
    return kExitFailed;
}

std::string IsamText(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    return text;
}

// Every live record of NAME in key-1 order, as text lines.
int Dump(const std::string& name) {
    std::string error;
    const std::optional<RecordKind> kind = DataSetKind(name, &error);
    if (!kind) return Fail(error);

    IsamFile file{};
    const std::string host = HostPath(name);
    // The layout the header gave, held to: a file changed since is refused
    // rather than read past the record buffer.
    int16_t status = OpenISAM(&file, host.c_str(), &RecordDescriptor(*kind));
    if (status != ISAM_OK) return Fail(name + ": " + IsamText(status));

    std::string out = HeaderLine(*kind) + "\n";
    std::vector<char> record(RecordSize(*kind));
    status = ReadFirstISAM(&file, 1, "", record.data());
    if (status == ISAM_OK) {
        // ReadFirstISAM only places the walk: the first ReadNextISAM returns
        // that same record.
        while ((status = ReadNextISAM(&file, 1, record.data())) == ISAM_OK) {
            std::string line;
            if (!FormatRecordLine(*kind, record.data(), &line, &error)) {
                CloseISAM(&file);
                return Fail(name + ": record " + RecordKey(*kind, record.data()) +
                            " cannot be written as a line: " + error);
            }
            out += line;
            out += '\n';
        }
        if (status != ISAM_END_OF_FILE) {
            CloseISAM(&file);
            return Fail(name + ": " + IsamText(status));
        }
    } else if (status != ISAM_NOT_FOUND) {
        CloseISAM(&file);
        return Fail(name + ": " + IsamText(status));
    }
    status = CloseISAM(&file);
    if (status != ISAM_OK) return Fail(name + ": " + IsamText(status));

    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return Fail("cannot write the records: " + std::string(std::strerror(errno)));
    return kExitOk;
}

bool ReadAll(const std::string& path, std::string* text, std::string* error) {
    if (path.empty()) {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        if (std::cin.bad()) {
            *error = "cannot read standard input";
            return false;
        }
        *text = buffer.str();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        *error = path + ": cannot be read";
        return false;
    }
    return true;
}

// NAME created afresh and filled with the records of PATH ("" = standard input).
int Load(const std::string& name, RecordKind kind, const std::string& path) {
    std::string text, error;
    if (!ReadAll(path, &text, &error)) return Fail(error);
    if (!LoadDataSet(name, kind, text, path.empty() ? "standard input" : path, &error)) return Fail(error);
    return kExitOk;
}

// Prints the problems of one data set and its closing line. True when it had none.
// UNLISTED more were found than PROBLEMS lists.
bool PrintCheck(const std::string& name, const std::vector<std::string>& problems, const std::string& remark,
                std::size_t unlisted = 0) {
    for (const std::string& problem : problems) std::printf("%s: %s\n", name.c_str(), problem.c_str());
    if (unlisted > 0) std::printf("%s: %zu more problems are not listed\n", name.c_str(), unlisted);
    const std::size_t count = problems.size() + unlisted;
    if (count == 0)
        std::printf("%s: %s\n", name.c_str(), remark.empty() ? "ok" : remark.c_str());
    else
        std::printf("%s: %zu problem%s\n", name.c_str(), count, count == 1 ? "" : "s");
    return count == 0;
}

int Check(const std::vector<std::string>& names) {
    bool clean = true;
    if (names.empty()) {
        std::vector<CheckedDataSet> results;
        std::string error;
        if (!CheckAccountDataSets(&results, &error)) return Fail(error);
        for (const CheckedDataSet& one : results) clean = PrintCheck(one.name, one.problems, one.remark) && clean;
    } else {
        for (const std::string& name : names) {
            const DataSetCheck check = CheckDataSet(name);
            clean = PrintCheck(name, check.problems, "", check.unlisted) && clean;
        }
    }
    if (std::fflush(stdout) != 0) return Fail("cannot write the findings: " + std::string(std::strerror(errno)));
    return clean ? kExitOk : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command");
    const std::string& command = args[0];
    if (command == "-h" || command == "--help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (command == "dump") {
        if (args.size() != 2) return Usage("dump takes one data set name");
        if (args[1].empty()) return Usage("empty data set name");
        return Dump(args[1]);
    }
    // The changing commands take the folder's lock, as Pennant does, so that
    // none changes a data set under the running program.
    if (command == "load" || command == "import") {
        std::string failure;
        if (!TakeFolderLock(&failure))
            return Fail(failure.empty() ? "Pennant is running with the data in this folder; close it first"
                                        : "cannot lock the data folder: " + failure);
    }
    if (command == "load") {
        if (args.size() != 3 && args.size() != 4)
            return Usage("load takes a data set name, a kind and an optional file");
        if (args[1].empty()) return Usage("empty data set name");
        const std::optional<RecordKind> kind = RecordKindFromName(args[2]);
        if (!kind) return Usage("unknown kind \"" + args[2] + "\"");
        return Load(args[1], *kind, args.size() == 4 ? args[3] : std::string());
    }
    if (command == "import") return RunImportCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    if (command == "check") {
        const std::vector<std::string> names(args.begin() + 1, args.end());
        for (const std::string& name : names)
            if (name.empty()) return Usage("empty data set name");
        return Check(names);
    }
    if (command == "export") return ExportCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    return Usage("unknown command \"" + command + "\"");
}
