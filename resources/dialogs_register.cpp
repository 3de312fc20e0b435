// The register's Find: one line for what to find, whether to look in every
// year, Find and Exit, and the status line that says when nothing matches.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& FindTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Find:", 6, 58, 26, 8),
        Entry(IDC_FIND_TEXT, 36, 58, 140, 8, 63),
        CheckBox(IDC_FIND_ALL_YEARS, "in all years", 36, 42, 100, 10),
        DefaultButton(IDC_OK, "Find", 36, 4, 40, 14),
        PushButton(IDC_EXIT, "Exit", 136, 4, 40, 14),
        Status(6, 26, 178, 8),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_FIND, "Find", 100, 100, 190, 76, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, items);
    return dialog;
}

}  // namespace pennant_resources
