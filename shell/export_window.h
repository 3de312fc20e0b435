// File > Export...: the register of the current or an archived year written
// as CSV, QIF or a plain-text journal, under the name the save dialog gives.
#pragma once

// The save dialog's filters: each format for the current register, then for
// each archived year, oldest first. The format follows the file name's
// extension (.csv, .qif, .journal) when it has one of them, else the filter;
// the year follows the filter.
void ExportRegisterCommand();
