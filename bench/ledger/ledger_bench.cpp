// ledger_bench [FOLDER]: times what the register costs on a full check data
// set (the control record and 9,999 items dated through 2026, every tenth
// voided, every third cleared): reading the data set and building the
// register (what the main window does after each change), the row texts of a
// 60-line page (a scroll), and the CSV, QIF and journal exports written whole;
// beside them hledger printing the same journal when it is installed. Each
// figure is the best of five runs. Beside them, Find in all years over ten
// archived years that are copies of the register.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/host_path.h"
#include "isam/isam.h"
#include "ledger/account_data.h"
#include "ledger/atomic_file.h"
#include "ledger/export_text.h"
#include "ledger/register_view.h"
#include "ledger/year_search.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double BestOfFive(F run) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point from = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - from).count());
    }
    return best;
}

bool MakeCheckSet(const std::string& name) {
    if (CreateISAM(HostPath(name).c_str(), &kCheckDescriptor) != ISAM_OK) return false;
    IsamFile file{};
    if (OpenISAM(&file, HostPath(name).c_str()) != ISAM_OK) return false;
    ControlRecord control = NewControlRecord("01/01/26");
    double balance = 0;
    for (int n = 1; n <= kMaxItemNumber; ++n) {
        CheckRecord item{};
        CopyText(item.payee, n % 7 == 0 ? ".Deposit-ATM" : "Payee " + std::to_string(n % 300));
        if (!BuildItemKeys(item, n)) return false;
        char date[9];
        std::snprintf(date, sizeof date, "%02d/%02d/26", n % 12 + 1, n % 28 + 1);
        CopyText(item.date, date);
        item.amount = 1 + (n % 5000) / 100.0;
        item.isCredit = n % 7 == 0;
        item.voided = n % 10 == 0;
        item.cleared = n % 3 == 0 || item.voided;
        item.category = static_cast<char>('A' + n % 26);
        CopyText(item.memo, "memo " + std::to_string(n));
        if (!item.voided) balance += item.isCredit ? item.amount : -item.amount;
        if (StoreISAM(&file, &item) != ISAM_OK) return false;
    }
    SetControlTotals(control, balance, 4000, 6000);
    if (StoreISAM(&file, &control) != ISAM_OK) return false;
    return CloseISAM(&file) == ISAM_OK && SyncISAM() == ISAM_OK;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ledger_bench";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    if (!MakeCheckSet("Checks")) {
        std::fprintf(stderr, "ledger_bench: the check data set could not be made in %s\n", folder.c_str());
        return 1;
    }
    CategoryNames names;
    for (int i = 0; i < 26; ++i) names[i] = std::string("Category ") + static_cast<char>('A' + i);

    Register reg;
    const double build = BestOfFive([&] {
        ControlRecord control{};
        std::vector<CheckRecord> records;
        std::string error;
        if (!ReadCheckRecords("Checks", &control, &records, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        reg = BuildRegister(control, records);
    });
    RegisterView view;
    view.rows = 60;
    SetRegister(view, reg, ViewFollow::kNewest);
    std::size_t characters = 0;
    const double page = BestOfFive([&] {
        ScrollTo(view, view.top > 60 ? view.top - 60 : LastTop(view));
        for (std::size_t r = 0; r < view.rows && view.top + r < view.shown.size(); ++r)
            characters += RowText(ColumnsOf(view.reg.lines[view.shown[view.top + r]])).size();
        characters += SummaryText(view).size();
    });
    std::string error;
    const double csv = BestOfFive([&] { (void)WriteFileWhole("out.csv", CsvText(reg, names), &error); });
    const double qif = BestOfFive([&] { (void)WriteFileWhole("out.qif", QifText(reg, names), &error); });
    const double journal =
        BestOfFive([&] { (void)WriteFileWhole("out.journal", JournalText(reg, names, "Checking"), &error); });

    // Ten closed years beside the register, each a copy of it, for Find in
    // all years: a text in one payee's name, and one in a hundred payees' names.
    for (int year = 2016; year <= 2025; ++year)
        fs::copy_file("Checks.IDT", "Checks-" + std::to_string(year) + ".IDT", fs::copy_options::overwrite_existing);
    std::size_t found = 0;
    const auto findAll = [&](const char* text) {
        return BestOfFive([&] {
            std::vector<YearMatch> matches;
            if (!FindInAllYears("Checks", MakeFindQuery(text), 2026, &matches, &error))
                std::fprintf(stderr, "%s\n", error.c_str());
            found = matches.size();
        });
    };
    const double findOne = findAll("Payee 17");
    const std::size_t foundOne = found;
    const double findMany = findAll("payee 1");
    const std::size_t foundMany = found;

    std::printf("register of %zu items (folder %s)\n", reg.lines.size(), folder.c_str());
    std::printf("  read and build the register     %8.2f ms\n", build);
    std::printf("  row texts of a 60-line page     %8.3f ms (%zu characters)\n", page, characters);
    std::printf("  CSV written whole               %8.2f ms\n", csv);
    std::printf("  QIF written whole               %8.2f ms\n", qif);
    std::printf("  journal written whole           %8.2f ms\n", journal);
    std::printf("  Find in all years, 11 x 9,999   %8.2f ms (%zu matches of \"Payee 17\")\n", findOne, foundOne);
    std::printf("  Find in all years, 11 x 9,999   %8.2f ms (%zu matches of \"payee 1\")\n", findMany, foundMany);
    if (std::system("command -v hledger >/dev/null 2>&1") == 0) {
        const double hledger = BestOfFive([] { (void)!std::system("hledger -f out.journal print >/dev/null"); });
        std::printf("  hledger printing the journal    %8.2f ms\n", hledger);
    }
    return 0;
}
