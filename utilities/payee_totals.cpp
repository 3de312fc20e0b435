#include "utilities/payee_totals.h"

namespace {

void ErrorLine(int16_t status, ProgressSink& progress) {
    char text[81];
    ErrorISAM(status, text);
    progress.Line(text);
}

}  // namespace

int16_t RecalculatePayeeTotals(const char* payeeSetName, const char* checkSetName, IsamFile* payees, IsamFile* checks,
                               PayeeRecord* payeeRec, CheckRecord* checkRec, ProgressSink& progress) {
    // Both data sets are opened before any total is touched: zeroed totals
    // with no items to add back would be worse than the old ones.
    int16_t status = OpenISAM(payees, payeeSetName, &kPayeeDescriptor);
    if (status == ISAM_OK) {
        status = OpenISAM(checks, checkSetName, &kCheckDescriptor);
        if (status != ISAM_OK) CloseISAM(payees);
    }
    if (status != ISAM_OK) {
        ErrorLine(status, progress);
        progress.Line("Payee balances were not recalculated");
        return status;
    }

    int16_t first = ISAM_OK;
    // A total that could not be read or written (not a payee that is missing)
    // leaves the totals part rebuilt: that must not end in the success line.
    bool incomplete = false;
    auto failed = [&](int16_t s) {
        if (first == ISAM_OK) first = s;
        if (s != ISAM_NOT_FOUND) incomplete = true;
        ErrorLine(s, progress);
    };

    progress.Line("Zeroing balances...");
    if (ReadFirstISAM(payees, 1, "", payeeRec) == ISAM_OK) {
        while (ReadNextISAM(payees, 1, payeeRec) == ISAM_OK) {
            payeeRec->paidToDate = 0.0;
            if (const int16_t s = ModifyISAM(payees, payeeRec); s != ISAM_OK) failed(s);
        }
    }

    progress.Line("Rebuilding balances...");
    if (ReadFirstISAM(checks, 1, "", checkRec) == ISAM_OK) {
        while (ReadNextISAM(checks, 1, checkRec) == ISAM_OK) {
            if (checkRec->voided != 0 || IsPseudoPayee(checkRec->payee)) continue;
            char payee[sizeof checkRec->payee];
            CopyText(payee, FieldText(checkRec->payee));
            int16_t s = ReadISAM(payees, 1, payee, payeeRec);
            if (s == ISAM_OK) {
                payeeRec->paidToDate = AddCents(payeeRec->paidToDate, checkRec->amount);
                s = ModifyISAM(payees, payeeRec);
            }
            if (s != ISAM_OK) failed(s);
        }
    }

    // Closing brings the rewritten totals to the disk.
    if (const int16_t s = CloseISAM(checks); s != ISAM_OK) failed(s);
    if (const int16_t s = CloseISAM(payees); s != ISAM_OK) failed(s);
    progress.Line(incomplete ? "Payee balances were not all recalculated; rebuild them again"
                             : "Payee balances sucessfully recalculated...");
    return first;
}
