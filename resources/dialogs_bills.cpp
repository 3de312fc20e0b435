// Bills Due: the payees whose bill falls due in the next days, one a line
// (name, due day, last check), Write Check for the chosen one and Exit.
#include "resources/catalog.h"
#include "resources/template_kit.h"

namespace pennant_resources {

const DLGTEMPLATEDEF& BillsDueTemplate() {
    static const DLGITEMDEF items[] = {
        Label("Payee, due day, last check:", 6, 92, 200, 8),
        {WC_LISTBOX, "", IDC_BILLS_DUE_LIST, 6, 24, 228, 66, kVisible | WS_GROUP | WS_TABSTOP},
        DefaultButton(IDC_OK, "Write Check", 6, 4, 60, 14),
        PushButton(IDC_EXIT, "Exit", 198, 4, 36, 14),
    };
    static const DLGTEMPLATEDEF dialog =
        Template(DLG_BILLS_DUE, "Bills Due", 80, 80, 240, 104, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, items);
    return dialog;
}

}  // namespace pennant_resources
