#!/usr/bin/env bash
# pennant-data import in a data folder: the listing, --apply, a second import
# of the same file, the exit statuses, and the refusal while Pennant holds the
# data sets.
# usage: import_command_test.sh PENNANT-DATA
set -u
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

printf '0\tChecking Account\t\t\t\tChecks\tCatgy\tPayees\n' >account.tsv
printf '0000\t..Control Record\t-1\t01/01/26\t0\t950\t\tD\t1\t101\t0\n0101\tGas Co\t101\t01/02/26\t0\t50\t\tU\t0\t0\t0\n' >check.tsv
"$tool" load Accnt account account.tsv || exit 1
"$tool" load Checks check check.tsv || exit 1
printf 'D\tDeposit\nS\tService Chgs\nU\tUtilities\nW\tWithdrawals\n' >category.tsv
"$tool" load Catgy category category.tsv || exit 1
printf 'Gas Co\t\t\t\t\t\t\t50\t0\t1\n' >payee.tsv
"$tool" load Payees payee payee.tsv || exit 1

cat >jan.csv <<'CSV'
Date,Check Number,Description,Amount,Balance
2026-01-05,101,CHECK 101,-50.00,950.00
2026-01-09,,MONTHLY FEE,-2.00,948.00
CSV
out="$("$tool" import jan.csv)"; rc=$?
[ $rc -eq 0 ] || fail "listing exit $rc"
grep -q "CHECK 101 *clear 0101" <<<"$out" || fail "listing: $out"
grep -q "2 lines: 1 to clear, 1 to add, 0 already imported, 0 without action" <<<"$out" || fail "summary: $out"

out="$("$tool" import --apply jan.csv)"; rc=$?
[ $rc -eq 0 ] || fail "apply exit $rc: $out"
grep -q "Statement imported: 1 cleared, 1 added" <<<"$out" || fail "apply: $out"
grep -q "Balancing amount: 948.00 Discrepancy: 0.00" <<<"$out" || fail "discrepancy: $out"
"$tool" dump Checks | grep -q "^0000	..Control Record	-2	01/01/26	0	948	" || fail "control record: $("$tool" dump Checks)"

out="$("$tool" import --apply jan.csv)"; rc=$?
[ $rc -eq 0 ] || fail "second apply exit $rc"
grep -q "This statement was imported before." <<<"$out" || fail "second import not told: $out"
grep -q "0 to clear, 0 to add, 2 already imported" <<<"$out" || fail "second import: $out"

printf 'Date,Amount,Name\n2026-01-02,1,A\n2026-02-30,1,B\n' >bad.csv
err="$("$tool" import bad.csv 2>&1)"; rc=$?
[ $rc -eq 1 ] || fail "bad file exit $rc"
grep -q 'Line 3: bad date "2026-02-30"' <<<"$err" || fail "bad file message: $err"

printf 'When,How\n01/02/2026,1\n' >cols.csv
err="$("$tool" import cols.csv 2>&1)"; rc=$?
[ $rc -eq 1 ] && grep -q -- "--columns" <<<"$err" || fail "unknown columns: $rc $err"
out="$("$tool" import --columns date,amount --date-order mdy cols.csv)"; rc=$?
[ $rc -eq 0 ] && grep -q "01/02/26 .* 1.00" <<<"$out" || fail "columns given: $rc $out"

# An OFX statement: read by the OFX library's own program, which pennant-data
# finds wherever it was built.
cat >feb.ofx <<'OFX'
OFXHEADER:100
DATA:OFXSGML
VERSION:102
SECURITY:NONE
ENCODING:USASCII
CHARSET:1252
COMPRESSION:NONE
OLDFILEUID:NONE
NEWFILEUID:NONE

<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>42<ACCTTYPE>CHECKING</BANKACCTFROM>
<BANKTRANLIST><DTSTART>20260201<DTEND>20260228
<STMTTRN><TRNTYPE>ATM<DTPOSTED>20260203<TRNAMT>-40.00<FITID>F1<NAME>CASH MACHINE</STMTTRN>
</BANKTRANLIST><LEDGERBAL><BALAMT>908.00<DTASOF>20260228</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>
OFX
out="$("$tool" import feb.ofx 2>&1)"; rc=$?
[ $rc -eq 0 ] && grep -q "CASH MACHINE" <<<"$out" && grep -q "1 lines: 0 to clear, 1 to add" <<<"$out" ||
  fail "OFX listing: $rc $out"

for args in "" "--columns date,colour x.csv" "--date-order xyz jan.csv" "--bogus jan.csv" "a.csv b.csv"; do
  # shellcheck disable=SC2086
  "$tool" import $args >/dev/null 2>&1; rc=$?
  [ $rc -eq 2 ] || fail "arguments '$args' exit $rc"
done

# Another process holding the check data set, as Pennant does while it runs.
python3 - <<'PY' &
import fcntl, time
f = open("Checks.IDT", "rb")
fcntl.flock(f, fcntl.LOCK_EX)
open("held", "w").close()
time.sleep(5)
PY
holder=$!
for _ in $(seq 50); do [ -f held ] && break; sleep 0.1; done
err="$("$tool" import --apply jan.csv 2>&1)"; rc=$?
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
[ $rc -eq 1 ] && grep -q "Pennant has the account's data sets open" <<<"$err" || fail "while held: $rc $err"

[ $failed -eq 0 ] && echo "import_command_test: ok"
exit $failed
