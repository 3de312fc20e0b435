// Where each group of resources lives: one function a template, so that the
// table handed to the window layer (resources.cpp) is put together from the
// small files only when it is first asked for, never before their data are
// ready. Internal to resources/.
#pragma once

#include "platform/pm.h"

namespace pennant_resources {

// dialogs_shell.cpp
const DLGTEMPLATEDEF& SelectListTemplate();
const DLGTEMPLATEDEF& HelpTemplate();
const DLGTEMPLATEDEF& AboutTemplate();

// dialogs_masters.cpp
const DLGTEMPLATEDEF& PayeesTemplate();
const DLGTEMPLATEDEF& CategoriesTemplate();
const DLGTEMPLATEDEF& AccountsTemplate();

// dialogs_transactions.cpp
const DLGTEMPLATEDEF& DepositsTemplate();
const DLGTEMPLATEDEF& WithdrawalsTemplate();

// dialogs_corrections.cpp
const DLGTEMPLATEDEF& CorrectionsTemplate();
const DLGTEMPLATEDEF& VoidTemplate();

// dialogs_reconcile.cpp
const DLGTEMPLATEDEF& ClearChecksTemplate();
const DLGTEMPLATEDEF& BalanceTemplate();
const DLGTEMPLATEDEF& ImportTemplate();
const DLGTEMPLATEDEF& CsvColumnsTemplate();

// dialogs_register.cpp
const DLGTEMPLATEDEF& FindTemplate();
// dialogs_bills.cpp
const DLGTEMPLATEDEF& BillsDueTemplate();

// menus.cpp
struct MenuList {
    const MENUTEMPLATEDEF* menus;
    int count;
};
MenuList Menus();
const ACCELTABLEDEF& MainAccelerators();

// icon.cpp
const ICONDEF& PennantIcon();

}  // namespace pennant_resources
