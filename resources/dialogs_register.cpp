// The register's Find: one line for what to find, Find and Exit, and the
// status line that says when nothing matches.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& FindTemplate() {
    static const DLGITEMDEF items[] = {
        RightLabel("Find:", 6, 44, 26, 8),
        Entry(IDC_FIND_TEXT, 36, 44, 140, 8, 63),
        DefaultButton(IDC_OK, "Find", 36, 4, 40, 14),
        PushButton(IDC_EXIT, "Exit", 136, 4, 40, 14),
        Status(6, 26, 178, 8),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_FIND, "Find", 100, 100, 190, 62, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, items);
    return dialog;
}

}  // namespace pennant_resources
