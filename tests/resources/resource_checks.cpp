/*
 * Turns dialog templates, menus and XPM pictures into strings that a test can compare whole. The
 * fault functions append one line for each broken rule and mostly carry on after a fault, so an
 * empty string means that no rule was broken. The order of the lines follows the order of the
 * checks, and tests compare it exactly, so moving a check changes expected texts. The render
 * functions judge nothing and write out what the tables hold. Menus are walked recursively, with
 * one set of command ids shared by all levels, while dialogs and pictures are walked as flat
 * arrays.
 */
#include "resource_checks.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

bool IsButton(const DLGITEMDEF& c) { return c.windowClass == WC_BUTTON; }
bool IsStatic(const DLGITEMDEF& c) { return c.windowClass == WC_STATIC; }
bool IsEntry(const DLGITEMDEF& c) { return c.windowClass == WC_ENTRYFIELD; }
bool IsList(const DLGITEMDEF& c) { return c.windowClass == WC_LISTBOX; }

// The low four bits hold one kind as a number, not as separate flags, so the result has to be
// compared with == and not tested bit by bit.
ULONG ButtonKind(const DLGITEMDEF& c) { return c.style & 0x000f; }
// The kind of a static control takes the low eight bits. Alignment flags such as DT_CENTER are
// tested on the full style instead.
ULONG StaticKind(const DLGITEMDEF& c) { return c.style & 0x00ff; }

bool IsRadio(const DLGITEMDEF& c) {
    return IsButton(c) && (ButtonKind(c) == BS_AUTORADIOBUTTON || ButtonKind(c) == BS_RADIOBUTTON);
}

// Gives the start of a fault line, such as: 77 control 13 "Sure?". Null or empty text drops the
// quoted part, so this can be called before the text has been checked.
std::string Name(const DLGTEMPLATEDEF& dialog, const DLGITEMDEF& c) {
    std::ostringstream out;
    out << dialog.id << " control " << c.id;
    if (c.text && *c.text) out << " \"" << c.text << "\"";
    return out.str();
}

}  // namespace

// Works in two passes: first each control on its own and against the one before it, then each pair
// for overlap. The count of default buttons is reported between the two, since it is known only
// after the first pass.
std::string TemplateFaults(const DLGTEMPLATEDEF& d) {
    std::ostringstream faults;
    if (d.cx <= 0 || d.cy <= 0 || d.x < 0 || d.y < 0)
        faults << d.id << ": frame " << d.x << "," << d.y << " " << d.cx << "x" << d.cy << " is not on the desktop\n";
    // Both passes index items, so a template without any has to leave here. It therefore gets no
    // line about default buttons.
    if (!d.items || d.itemCount <= 0) {
        faults << d.id << ": no controls\n";
        return faults.str();
    }
    std::set<USHORT> ids;
    int defaults = 0;
    for (int i = 0; i < d.itemCount; ++i) {
        const DLGITEMDEF& c = d.items[i];
        const std::string name = Name(d, c);
        if (!IsButton(c) && !IsStatic(c) && !IsEntry(c) && !IsList(c)) faults << name << ": unknown class\n";
        if (!c.text) faults << name << ": text is null\n";
        if (c.cx <= 0 || c.cy <= 0) faults << name << ": empty size\n";
        // A control may end exactly on the dialog's edge. In a dialog 100 wide, x 80 with width 20
        // passes, while x 90 with width 20 reaches 110 and is reported.
        if (c.x < 0 || c.y < 0 || c.x + c.cx > d.cx || c.y + c.cy > d.cy)
            faults << name << ": " << c.x << "," << c.y << " " << c.cx << "x" << c.cy << " outside the dialog " << d.cx
                   << "x" << d.cy << "\n";
        if (!(c.style & WS_VISIBLE)) faults << name << ": not visible\n";
        // Id 0 never enters the set, so several labels can share it. The next check limits id 0 to
        // static controls.
        if (c.id != 0 && !ids.insert(c.id).second) faults << name << ": id used twice\n";
        if (c.id == 0 && !IsStatic(c)) faults << name << ": needs an id\n";

        // Radio buttons are left out because a group has one tab stop, on its first button, which
        // is checked further down.
        const bool actsOnInput = IsEntry(c) || IsList(c) || (IsButton(c) && !IsRadio(c));
        if (actsOnInput && !(c.style & WS_TABSTOP)) faults << name << ": not a tab stop\n";
        // Comparing with the whole mask demands both flags. A plain non-zero test would accept a
        // field that has just one of them.
        if (IsEntry(c) && (c.style & (ES_MARGIN | ES_AUTOSCROLL)) != (ES_MARGIN | ES_AUTOSCROLL))
            faults << name << ": entry field without margin or scrolling\n";
        // A field the user types into takes no more than its window reads.
        if (IsEntry(c) && !(c.style & (WS_DISABLED | ES_READONLY)) && c.textLimit == 0)
            faults << name << ": entry field without a text limit\n";
        if (IsButton(c)) {
            const ULONG kind = ButtonKind(c);
            if (kind == BS_AUTOCHECKBOX) faults << name << ": automatic check box (the window flips it itself)\n";
            if (kind == BS_RADIOBUTTON) faults << name << ": radio button that does not move the dot itself\n";
            if ((kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON) && !(c.style & BS_NOPOINTERFOCUS))
                faults << name << ": takes the focus from the mouse\n";
            // Counted here and judged after the loop, because having none is as much a fault as
            // having two.
            if (c.style & BS_DEFAULT) {
                ++defaults;
                if (kind != BS_PUSHBUTTON) faults << name << ": default but not a push button\n";
            }
        }
        // Id 999 is the status line in whichever template uses it. A template without that id
        // passes.
        if (c.id == 999 && !(IsStatic(c) && StaticKind(c) == SS_TEXT && (c.style & DT_CENTER)))
            faults << name << ": status line is not a centred text\n";

        // Radio groups: the first button of a run starts the group, the others
        // stay in it, and the control after the run starts a new one.
        if (IsRadio(c)) {
            // A run is made of neighbours in the array, not on the screen, so reordering the items
            // can change which button counts as first.
            const bool first = i == 0 || !IsRadio(d.items[i - 1]);
            if (first && (c.style & (WS_GROUP | WS_TABSTOP)) != (WS_GROUP | WS_TABSTOP))
                faults << name << ": first radio button does not start a group with a tab stop\n";
            if (!first && (c.style & WS_GROUP)) faults << name << ": radio button splits its group\n";
        } else if (i > 0 && IsRadio(d.items[i - 1]) && !(c.style & WS_GROUP)) {
            // Looks just one control back, so the fault falls on the control right after the run.
            // A run that ends the template needs nothing after it.
            faults << name << ": joins the radio group before it\n";
        }
    }
    if (defaults != 1) faults << d.id << ": " << defaults << " default buttons\n";

    // No control covers another; a group box is drawn around the controls it holds.
    for (int i = 0; i < d.itemCount; ++i)
        for (int j = i + 1; j < d.itemCount; ++j) {
            const DLGITEMDEF& a = d.items[i];
            const DLGITEMDEF& b = d.items[j];
            const bool box =
                (IsStatic(a) && StaticKind(a) == SS_GROUPBOX) || (IsStatic(b) && StaticKind(b) == SS_GROUPBOX);
            // The strict comparisons let controls share an edge: one spanning x 5 to 45 does not
            // cover one starting at 45. Both directions must overlap, as with y 30 to 38 against y
            // 35 to 43 in the same columns.
            if (!box && a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy) {
                faults << Name(d, b) << ": covers control " << a.id;
                if (a.text && *a.text) faults << " \"" << a.text << "\"";
                faults << "\n";
            }
        }
    return faults.str();
}

namespace {

// Checks one level and calls itself for submenus. The ids set is passed by reference, so an id
// used in two different submenus is still caught, while mnemonics is new for each level because a
// letter has to be unique just within its own menu.
void CheckMenuLevel(const MENUTEMPLATEDEF& menu, const MENUITEMDEF* items, int count, bool bar, std::set<USHORT>& ids,
                    std::ostringstream& faults) {
    std::map<char, std::string> mnemonics;
    for (int i = 0; i < count; ++i) {
        const MENUITEMDEF& item = items[i];
        if (item.style & MIS_SEPARATOR) {
            if (bar) faults << menu.id << ": separator in the menu bar\n";
            // A separator skips the remaining checks, so it needs neither text nor id.
            continue;
        }
        // Building a std::string from a null pointer is undefined, so null becomes empty and is
        // reported as missing text.
        const std::string text = item.text ? item.text : "";
        const std::string name = std::to_string(menu.id) + " item " + std::to_string(item.id) + " \"" + text + "\"";
        if (text.empty()) faults << name << ": no text\n";
        if (item.id == 0)
            faults << name << ": no id\n";
        else if (!ids.insert(item.id).second)
            faults << name << ": id used twice\n";

        const size_t tilde = text.find('~');
        if (tilde != std::string::npos) {
            // The length is tested before the next character is read. In "Sa~" the tilde is at 2
            // and the size is 3, so nothing follows it.
            if (tilde + 1 >= text.size() || !std::isalnum(static_cast<unsigned char>(text[tilde + 1])))
                faults << name << ": \"~\" marks no letter\n";
            else if (text.find('~', tilde + 1) != std::string::npos)
                faults << name << ": two \"~\"\n";
            else {
                // The casts to unsigned char are needed because the cctype functions are undefined
                // for negative values. Lower case makes "~O" and "~o" clash.
                const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(text[tilde + 1])));
                // emplace keeps the first text stored under a letter, so a third item with the
                // same letter is also reported against the first one.
                auto [at, fresh] = mnemonics.emplace(key, text);
                if (!fresh) faults << name << ": mnemonic '" << key << "' also used by \"" << at->second << "\"\n";
            }
        }

        const bool isSubmenu = (item.style & MIS_SUBMENU) != 0;
        // The flag and the pointer have to agree in both directions: a submenu style without items
        // is reported, and so are items without the style.
        if (isSubmenu != (item.submenu != nullptr)) faults << name << ": submenu style and items disagree\n";
        if (isSubmenu && !bar) faults << name << ": submenu below the menu bar\n";
        // The index counts separators too, so the button item has to be the very last entry of the
        // bar.
        if ((item.style & MIS_BUTTONSEPARATOR) && (!bar || i != count - 1))
            faults << name << ": button item not at the right end of the menu bar\n";
        // The pointer is tested again because a disagreement was just reported without leaving the
        // loop. With a count of 0 the call below does nothing.
        if (isSubmenu && item.submenu) {
            if (item.submenuCount <= 0) faults << name << ": empty submenu\n";
            CheckMenuLevel(menu, item.submenu, item.submenuCount, false, ids, faults);
        }
    }
}

// Each level adds two spaces of indent. A submenu's own id is not printed, so a comparison with
// the rendered text does not notice when it changes.
void RenderLevel(const MENUITEMDEF* items, int count, const std::string& indent, std::ostringstream& out) {
    for (int i = 0; i < count; ++i) {
        const MENUITEMDEF& item = items[i];
        if (item.style & MIS_SEPARATOR) {
            out << indent << "----\n";
            continue;
        }
        // Streaming a null char pointer is undefined, so a visible word stands in for it.
        const char* text = item.text ? item.text : "(null)";
        if (item.style & MIS_SUBMENU) {
            out << indent << text << "\n";
            RenderLevel(item.submenu, item.submenuCount, indent + "  ", out);
            continue;
        }
        out << indent << ((item.style & MIS_BUTTONSEPARATOR) ? "| " : "") << item.id << " " << text
            << ((item.attr & MIA_DISABLED) ? " (disabled)" : "") << "\n";
    }
}

}  // namespace

// Owns the id set and the output for the whole recursion, so ids are compared within this menu and
// not across menus.
std::string MenuFaults(const MENUTEMPLATEDEF& menu) {
    std::ostringstream faults;
    std::set<USHORT> ids;
    if (!menu.items || menu.itemCount <= 0)
        faults << menu.id << ": empty menu\n";
    else
        CheckMenuLevel(menu, menu.items, menu.itemCount, true, ids, faults);
    return faults.str();
}

std::string RenderMenu(const MENUTEMPLATEDEF& menu) {
    std::ostringstream out;
    RenderLevel(menu.items, menu.itemCount, "", out);
    return out.str();
}

std::string RenderControls(const DLGTEMPLATEDEF& d) {
    std::ostringstream out;
    for (int i = 0; i < d.itemCount; ++i) {
        const DLGITEMDEF& c = d.items[i];
        // The space goes before each control but the first, so the line has no trailing space.
        if (i) out << " ";
        // Id 0 decides that a control is written as a label; its class is not looked at. Labels
        // carry no id, so their text is what identifies them.
        if (c.id == 0) {
            out << '"' << c.text << '"' << ((c.style & DT_RIGHT) ? ">" : "");
            continue;
        }
        out << c.id;
        if (IsButton(c)) out << "=" << c.text;
    }
    return out.str();
}

// Expects the XPM strings in order: the header with width, height, colours and characters a pixel,
// then one line for each colour, then one for each row.
std::string XpmFaults(const char* const* xpm, int expectedWidth, int expectedHeight) {
    std::ostringstream faults;
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (!xpm || !xpm[0]) return "header unreadable\n";
    std::istringstream header(xpm[0]);
    if (!(header >> width >> height >> colours >> perPixel)) return "header unreadable\n";
    if (width != expectedWidth || height != expectedHeight)
        faults << "size " << width << "x" << height << ", wanted " << expectedWidth << "x" << expectedHeight << "\n";
    // Reported but not a reason to stop. The checks below still read one character a pixel.
    if (perPixel != 1) faults << perPixel << " characters a pixel\n";
    std::set<char> defined;
    for (int i = 1; i <= colours; ++i) {
        const char* line = xpm[i];
        // The order matters: null first, then the length, then the compare from the second
        // character. Five characters are the least that hold the key, " c " and a one-letter
        // colour.
        if (!line || std::strlen(line) < 5 || std::strncmp(line + 1, " c ", 3) != 0) {
            faults << "colour line " << i << " malformed\n";
            continue;
        }
        if (!defined.insert(line[0]).second) faults << "colour '" << line[0] << "' defined twice\n";
    }
    for (int row = 0; row < height; ++row) {
        const char* line = xpm[1 + colours + row];
        if (!line) {
            faults << "row " << row << " missing\n";
            // A missing row ends the scan, so no entry after the null is read.
            break;
        }
        if (static_cast<int>(std::strlen(line)) != width) faults << "row " << row << " is not " << width << " wide\n";
        for (const char* p = line; *p; ++p)
            if (!defined.contains(*p)) {
                faults << "row " << row << " uses undefined colour '" << *p << "'\n";
                // One undefined colour is enough for a row; the scan goes on with the next row.
                break;
            }
    }
    return faults.str();
}

// Returns a pointer into the table, not a copy, and null when no template has the id. With
// duplicate ids the first one wins.
const DLGTEMPLATEDEF* FindDialog(const PMRESOURCES& resources, USHORT id) {
    for (int i = 0; i < resources.dialogCount; ++i)
        if (resources.dialogs[i].id == id) return &resources.dialogs[i];
    return nullptr;
}

const MENUTEMPLATEDEF* FindMenu(const PMRESOURCES& resources, USHORT id) {
    for (int i = 0; i < resources.menuCount; ++i)
        if (resources.menus[i].id == id) return &resources.menus[i];
    return nullptr;
}
