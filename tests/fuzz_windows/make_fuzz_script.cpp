// Writes a long pennant-drive script of random user input for a lenient run
// (PENNANT_DRIVE_LENIENT=1): random texts typed into every entry field of
// every window, every button, check box, radio button, list entry and menu
// item pressed in random order, keys and scrolls, and every message box
// answered. The windows, their controls and their menus are read from the
// program's own resources, so a control added later is fuzzed too. The same
// variant gives the same script.
//
// usage: make_fuzz_script VARIANT STEPS FIXTURES [HELP.IDT] > SCRIPT
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "resources/resources.h"

namespace {

// The same numbers from the same variant everywhere: the engine is fixed by
// the standard, and the ranges are taken from it without a distribution
// (whose results the standard leaves to the library).
class Random {
public:
    explicit Random(uint32_t variant) : engine_(variant) {}
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(engine_() % n); }
    bool Chance(uint32_t percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[Below(static_cast<uint32_t>(from.size()))];
    }

private:
    std::mt19937 engine_;
};

struct Control {
    USHORT id;
    enum Kind { kEntry, kButton, kList } kind;
};

// A window the script addresses, with its controls and menu items.
struct Target {
    std::string name;  // as the `window` step takes it
    std::vector<Control> controls;
    std::vector<USHORT> menuItems;
    bool isMain = false;
    USHORT opener = 0;  // the main menu's command that opens it
};

void CollectMenuItems(const MENUITEMDEF* items, int count, std::vector<USHORT>* ids) {
    for (int i = 0; i < count; ++i) {
        const MENUITEMDEF& m = items[i];
        if (m.style & MIS_SEPARATOR) continue;
        if (m.submenu)
            CollectMenuItems(m.submenu, m.submenuCount, ids);
        else
            ids->push_back(m.id);
    }
}

std::vector<USHORT> MenuItems(const PMRESOURCES& r, USHORT menu) {
    std::vector<USHORT> ids;
    for (int i = 0; i < r.menuCount; ++i)
        if (r.menus[i].id == menu) CollectMenuItems(r.menus[i].items, r.menus[i].itemCount, &ids);
    return ids;
}

// The menu each dialog loads into its frame (the dialogs without one, the
// About box and the selection list, have none).
USHORT MenuOfDialog(USHORT dialog) {
    switch (dialog) {
        case DLG_PAYEES: return IDM_PAYEES;
        case DLG_CATEGORIES:
        case DLG_CLEAR_CHECKS:
        case DLG_VOID: return IDM_FILE_HELP;
        case DLG_CORRECTIONS: return IDM_CORRECTIONS;
        case DLG_BALANCE: return IDM_BALANCING;
        case DLG_ACCOUNTS:
        case DLG_DEPOSITS: return IDM_SELECT_CATEGORY;
        case DLG_WITHDRAWALS: return IDM_WITHDRAWALS;
        case DLG_HELP: return IDM_HELP_DIALOG;
        default: return 0;
    }
}

// The main menu's command that opens each activity window, and the About
// box; the other modal dialogs open from within windows (Help, the pickers).
USHORT OpenerOfDialog(USHORT dialog) {
    switch (dialog) {
        case DLG_PAYEES: return CMD_UPDATE_PAYEES;
        case DLG_CATEGORIES: return CMD_UPDATE_CATEGORIES;
        case DLG_ABOUT: return CMD_ABOUT;
        case DLG_HELP: return CMD_HELP;
        case DLG_CLEAR_CHECKS: return CMD_CLEAR_CHECKS;
        case DLG_CORRECTIONS: return CMD_DATA_CORRECTIONS;
        case DLG_VOID: return CMD_VOID_DELETE;
        case DLG_SELECT: return CMD_CHANGE_ACCOUNTS;
        case DLG_BALANCE: return CMD_BAL_BANK_STMT;
        case DLG_ACCOUNTS: return CMD_UPDATE_ACCOUNTS;
        case DLG_DEPOSITS: return CMD_DEPOSITS;
        case DLG_WITHDRAWALS: return CMD_WITHDRAWALS;
        default: return 0;
    }
}

std::vector<Target> Targets() {
    const PMRESOURCES& r = *PennantResources();
    std::vector<Target> targets;
    // The main frame with both of its menus, but not File > Exit: a script
    // that ended the program would have nothing left to drive.
    Target main{"main", {}, {}, true};
    for (USHORT menu : {IDM_MAIN, IDM_INQUIRY})
        for (USHORT id : MenuItems(r, menu))
            if (!(menu == IDM_MAIN && id == CMD_EXIT)) main.menuItems.push_back(id);
    targets.push_back(main);
    for (int i = 0; i < r.dialogCount; ++i) {
        const DLGTEMPLATEDEF& d = r.dialogs[i];
        Target t{"#" + std::to_string(d.id), {}, MenuItems(r, MenuOfDialog(d.id)), false, OpenerOfDialog(d.id)};
        for (int k = 0; k < d.itemCount; ++k) {
            const DLGITEMDEF& item = d.items[k];
            if (item.windowClass == WC_ENTRYFIELD)
                t.controls.push_back({item.id, Control::kEntry});
            else if (item.windowClass == WC_BUTTON)
                t.controls.push_back({item.id, Control::kButton});
            else if (item.windowClass == WC_LISTBOX)
                t.controls.push_back({item.id, Control::kList});
        }
        targets.push_back(t);
    }
    return targets;
}

// ---- texts ----------------------------------------------------------------------------

std::string RandomPrintable(Random& rng, size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += static_cast<char>(0x20 + rng.Below(0x5f));
    return s;
}

const std::vector<std::string>& Fragments() {
    static const std::vector<std::string> fragments = {
        // numbers, signs and amounts
        "0",
        "1",
        "-1",
        "+1",
        "-",
        "+",
        "--5",
        "+-",
        "-0",
        "0.00",
        ".",
        "..",
        "1.",
        ".5",
        "12.345",
        "99999999",
        "123456789012",
        "1e308",
        "-1e308",
        "1,000",
        "$5",
        "5 00",
        "NaN",
        "inf",
        "0x10",
        "9999",
        "6000",
        "10000",
        "-32768",
        "65535",
        "4294967296",
        // dates
        "12/22/26",
        "02/29/27",
        "13/01/26",
        "00/00/00",
        "1/1/1",
        "12/31/99",
        "99/99/99",
        "12-22-26",
        "//",
        // names the data files reserve, pseudo-payees, keys
        "***DEALS",
        "/*EOF Corp",
        "***DE",
        "/*EOF",
        ".Deposit-ATM",
        "..Control Record",
        ".",
        "MISC",
        "misc",
        "Gas Co",
        "Book Club",
        "0000",
        "0",
        "1",
        "A",
        "D",
        "W",
        "Z",
        "a",
        "[",
        "@",
        // format directives, quotes, folders
        "%s%s%s%n",
        "%d",
        "%",
        "\\\\",
        "\\",
        "\"",
        "'",
        "sub\\",
        "C:\\OS2\\",
    };
    return fragments;
}

// UTF-8 beyond ASCII: Latin-1 letters, the euro sign, CJK, an emoji, a
// combining accent, a byte-order mark, a no-break space, a right-to-left
// override; and a byte that is no UTF-8 at all.
const std::vector<std::string>& Unicode() {
    static const std::vector<std::string> texts = {
        "\xc3\xa9",         "\xc3\xbc\xc3\x9f",
        "\xe2\x82\xac",     "\xe4\xb8\xad\xe6\x96\x87",
        "\xf0\x9f\x98\x80", "e\xcc\x81",
        "\xef\xbb\xbf",     "\xc2\xa0",
        "\xe2\x80\xae",     "\xff",
    };
    return texts;
}

// A control character other than NUL and the line end (a script holds one
// step a line): tab, return, escape, backspace, Ctrl+letters.
char ControlCharacter(Random& rng) {
    static const char chars[] = {'\t', '\r', '\x1b', '\b', '\x01', '\x03', '\x16', '\x1a', '\x7f', '\x02', '\x18'};
    return chars[rng.Below(sizeof chars)];
}

// Values a window takes, so that the fuzz also gets past the checks and
// stores, retrieves, modifies and deletes.
const std::vector<std::string>& Plausible() {
    static const std::vector<std::string> values = {
        "12.50", "100",        "1", "0.01", "99999.99", "25",    "12/22/26", "01/15/27",  "Gas Co", "Book Club",
        "MISC",  "City Water", "D", "W",    "G",        "B",     "101",      "102",       "103",    "6001",
        "6002",  "7",          "0", "1",    "House",    "sub\\", "save\\",   "Groceries", "Heat",   "555-0100",
    };
    return values;
}

std::string RandomText(Random& rng) {
    if (rng.Chance(30)) return rng.Pick(Plausible());
    switch (rng.Below(10)) {
        case 0: return "";
        case 1: return std::string(1 + rng.Below(30), ' ');
        case 2: return RandomPrintable(rng, 500);
        case 3: return RandomPrintable(rng, 1 + rng.Below(40));
        case 4: {
            std::string s;
            for (uint32_t n = 1 + rng.Below(4); n > 0; --n) s += ControlCharacter(rng);
            return s;
        }
        case 5: {
            // some 500 characters beyond ASCII
            std::string s;
            for (int n = 0; n < 500; ++n) s += rng.Pick(Unicode());
            return s;
        }
        case 6: return rng.Pick(Unicode()) + RandomPrintable(rng, rng.Below(10));
        default: {
            // fragments run together, with now and then a control character or blanks
            std::string s;
            for (uint32_t n = 1 + rng.Below(4); n > 0; --n) {
                s += rng.Pick(Fragments());
                if (rng.Chance(15)) s += rng.Pick(Unicode());
                if (rng.Chance(15)) s += ControlCharacter(rng);
                if (rng.Chance(15)) s += "  ";
            }
            return s;
        }
    }
}

// The text as one quoted word of a script.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// ---- steps ----------------------------------------------------------------------------

std::string RandomKey(Random& rng, bool main) {
    static const std::vector<std::string> keys = {
        "Enter", "Esc", "Tab",   "Backtab", "Up",        "Down",   "Left",   "Right",  "PageUp", "PageDown",
        "Home",  "End", "Space", "Delete",  "Backspace", "F1",     "F2",     "F3",     "F10",    "a",
        "5",     "-",   ".",     "/",       "Shift+Tab", "Ctrl+a", "Ctrl+c", "Ctrl+v", "Ctrl+z",
    };
    // Alt and a mnemonic choose from the menu bar; on the main frame that
    // could be File > Exit, which would end the run.
    static const std::vector<std::string> altKeys = {"Alt+f", "Alt+s", "Alt+h", "Alt+e", "Alt+c", "Alt+p", "Alt+x"};
    if (!main && rng.Chance(15)) return rng.Pick(altKeys);
    return rng.Pick(keys);
}

std::string Step(Random& rng, const Target& t) {
    const uint32_t roll = rng.Below(100);
    if (t.isMain) {
        if (roll < 55) return "menu " + std::to_string(rng.Pick(t.menuItems));
        if (roll < 75) return "key " + RandomKey(rng, true);
        if (roll < 85) {
            static const std::vector<std::string> scrolls = {"up", "down", "pageup", "pagedown"};
            return "scroll " + rng.Pick(scrolls);
        }
        if (roll < 90) return "scroll to " + std::to_string(rng.Below(60));
        if (roll < 95)
            return "resize " + std::to_string(80 + rng.Below(900)) + " " + std::to_string(60 + rng.Below(700));
        return "key " + RandomKey(rng, true) + " " + RandomKey(rng, true);
    }
    if (!t.controls.empty() && roll < 80) {
        const Control& c = rng.Pick(t.controls);
        const std::string id = std::to_string(c.id);
        switch (c.kind) {
            case Control::kEntry: return "type " + id + " " + Quoted(RandomText(rng));
            case Control::kButton: return "click " + id;
            case Control::kList:
                return (rng.Chance(50) ? "select " : "dblclick ") + id + " " + std::to_string(rng.Below(6));
        }
    }
    if (!t.menuItems.empty() && roll < 90) return "menu " + std::to_string(rng.Pick(t.menuItems));
    if (roll < 97) return "key " + RandomKey(rng, false);
    return "close";
}

// Now and then a short run of input that a window takes, so that items and
// payees get stored and the rest of the fuzz works on them too: a deposit, a
// check to a payee on file or to MISC, a correction, a void or delete, a new
// payee.
std::string Transaction(Random& rng) {
    static const std::vector<std::string> amounts = {"12.50", "100", "0.01", "2500", "99999.99", "7"};
    static const std::vector<std::string> numbers = {"101", "102", "103", "104", "6001", "6002", "6003", "6004", "7"};
    const std::string amount = rng.Pick(amounts), number = rng.Pick(numbers);
    switch (rng.Below(6)) {
        case 0: return "window main\nmenu 230\nwindow #2080\ntype 820 " + amount + "\nclick 1\n";
        case 1:
            return "window main\nmenu 235\nwindow #2090\nclick 350\ntype 810 \"Gas Co\"\ntype 820 " + amount +
                   "\nclick 1\n";
        case 2:
            return "window main\nmenu 235\nwindow #2090\nclick 350\ntype 810 MISC\ntype 820 " + amount + "\nclick 1\n";
        case 3:
            return "window main\nmenu 250\nwindow #2040\ntype 800 " + number + "\nclick 105\ntype 820 " + amount +
                   "\nclick 105\n";
        case 4:
            return "window main\nmenu 255\nwindow #2050\ntype 800 " + number + "\nclick 105\n" +
                   (rng.Chance(30) ? "click 885\n" : "") + "click 105\n";
        default:
            return "window main\nmenu 225\nwindow #2000\ntype 810 " + Quoted(rng.Pick(Plausible())) +
                   "\nclick 105\nclick 105\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The accounts come from FIXTURES, the check, payee and category data sets
    // from SHARED-FIXTURES (the drive scripts' own).
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: make_fuzz_script VARIANT STEPS FIXTURES SHARED-FIXTURES [HELP.IDT] > SCRIPT\n");
        return 2;
    }
    const uint32_t variant = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const long steps = std::strtol(argv[2], nullptr, 10);
    const std::string fixtures = argv[3];
    const std::string shared = argv[4];
    Random rng(variant);
    const std::vector<Target> targets = Targets();

    std::printf("# Made by make_fuzz_script %u %ld: random input for a lenient run.\n", variant, steps);
    std::printf("today 12/22/26\n");
    std::printf("load Accnt account %s\n", Quoted(fixtures + "/account.tsv").c_str());
    std::printf("load Checks check %s\n", Quoted(shared + "/checks.tsv").c_str());
    std::printf("load Payees payee %s\n", Quoted(shared + "/payees.tsv").c_str());
    std::printf("load Catgy category %s\n", Quoted(shared + "/categories.tsv").c_str());
    std::printf("mkdir save\n");
    if (argc == 6) std::printf("copy %s Help.IDT\n", Quoted(argv[5]).c_str());
    std::printf("start\n");

    std::string current;
    for (long n = 0; n < steps;) {
        // The main frame opens the windows, so it is addressed most; the
        // dialogs take the rest in turn.
        const Target& t = rng.Chance(30) ? targets.front() : rng.Pick(targets);
        // Mostly the window is opened first (or brought to the front when it
        // is open), so that its controls are there to take the input.
        if (t.opener != 0 && rng.Chance(60)) {
            std::printf("window main\nmenu %u\n", t.opener);
            current = "main";
            n += 2;
        }
        if (t.name != current) {
            std::printf("window %s\n", t.name.c_str());
            current = t.name;
            ++n;
        }
        if (rng.Chance(10)) {
            const std::string steps = Transaction(rng);
            std::printf("%s", steps.c_str());
            n += static_cast<long>(std::count(steps.begin(), steps.end(), '\n'));
            current = "";
        }
        const uint32_t burst = 1 + rng.Below(6);
        for (uint32_t b = 0; b < burst && n < steps; ++b, ++n) {
            std::printf("%s\n", Step(rng, t).c_str());
            if (rng.Chance(40)) {
                static const std::vector<std::string> buttons = {"OK", "Cancel", "Yes", "No"};
                std::printf("answer %s\n", rng.Pick(buttons).c_str());
                ++n;
            }
        }
        // A modal dialog (Help, About, a picker) holds every other window
        // until it goes: now and then one that may be showing is dismissed.
        if (rng.Chance(35)) {
            static const std::vector<std::string> modal = {"#2020", "#2015", "#2060"};
            static const std::vector<std::string> dismiss = {"key Esc", "click 4", "click 2", "click 1", "key Enter"};
            current = rng.Pick(modal);
            std::printf("window %s\n%s\n", current.c_str(), rng.Pick(dismiss).c_str());
            n += 2;
        }
    }
    // Not lenient: the program is still there to take input.
    std::printf("answer OK\nanswer OK\nanswer OK\nanswer OK\nexpect-window main\n");
    return 0;
}
