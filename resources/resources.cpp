// The table of every resource, put together on first use from the small
// files that hold them.
#include "resources/resources.h"

#include <iterator>

#include "resources/catalog.h"

using namespace pennant_resources;

// The locals are static because the returned set holds bare pointers into them, which must outlive
// the call. They are initialised in order on the first call, so the arrays and menus must stay
// above the set that refers to them.
const PMRESOURCES* PennantResources() {
    static const DLGTEMPLATEDEF dialogs[] = {
        PayeesTemplate(),      CategoriesTemplate(),  AboutTemplate(),    HelpTemplate(),
        ClearChecksTemplate(), CorrectionsTemplate(), VoidTemplate(),     SelectListTemplate(),
        BalanceTemplate(),     AccountsTemplate(),    DepositsTemplate(), WithdrawalsTemplate(),
        FindTemplate(),        BillsDueTemplate(),    ImportTemplate(),   CsvColumnsTemplate(),
    };
    static const ACCELTABLEDEF accelTables[] = {MainAccelerators()};
    static const ICONDEF icons[] = {PennantIcon()};
    static const MenuList menus = Menus();
    // Each array's count comes from std::size, so a template added to dialogs is counted without
    // another edit; the menus bring their own count.
    static const PMRESOURCES all = {
        dialogs,     static_cast<int>(std::size(dialogs)),     menus.menus, menus.count,
        accelTables, static_cast<int>(std::size(accelTables)), icons,       static_cast<int>(std::size(icons)),
    };
    return &all;
}
