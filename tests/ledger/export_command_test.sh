#!/usr/bin/env bash
# pennant-data export end to end, in a temporary folder: each format of a
# loaded account against its golden file, --year, and the refusals (usage
# errors exit 2; a missing account, a damaged register or an unwritable file
# exit 1 and leave the file as it was).
# usage: export_command_test.sh PENNANT-DATA FOLDER-OF-THIS-SCRIPT
set -u
tool="$1"
here="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_status() {
  local want="$1"; shift
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, wanted $want: $(cat err.txt)"
}

"$tool" load Accnt account "$here/fixtures/account.tsv" &&
  "$tool" load Checks check "$here/fixtures/check.tsv" &&
  "$tool" load Catgy category "$here/fixtures/category.tsv" || { echo "FAIL: fixtures do not load" >&2; exit 1; }

for format in csv qif journal; do
  expect_status 0 "$tool" export "$format" "out.$format"
  diff -u "$here/golden/account.$format" "out.$format" >diff.txt || fail "export $format differs: $(cat diff.txt)"
  [ "$(stat -c %a "out.$format")" = 600 ] || fail "out.$format has mode $(stat -c %a "out.$format")"
done
expect_status 0 "$tool" export journal --year 2026 --account 0 year.journal
diff -u "$here/golden/account-2026.journal" year.journal >diff.txt || fail "export --year differs: $(cat diff.txt)"
if command -v hledger >/dev/null; then
  for f in out.journal year.journal; do
    got="$(hledger -f "$f" balance Assets --flat --no-total | awk '{print $1}')"
    [ "$got" = 1188.75 ] || fail "hledger reads $f to $got, not 1188.75"
  done
fi

echo keep >kept.csv
expect_status 2 "$tool" export
expect_status 2 "$tool" export xml kept.csv
expect_status 2 "$tool" export csv
expect_status 2 "$tool" export csv --year 26 kept.csv
expect_status 2 "$tool" export csv --account kept.csv
expect_status 2 "$tool" export csv a.csv b.csv
expect_status 1 "$tool" export csv --account 7 kept.csv
grep -q 'no account "7"' err.txt || fail "missing account: $(cat err.txt)"
expect_status 1 "$tool" export csv --account 1 kept.csv
grep -q 'nowhere' err.txt || fail "unreadable data set not named: $(cat err.txt)"
expect_status 1 "$tool" export csv no/such/folder/x.csv
[ "$(cat kept.csv)" = keep ] || fail "a refused export changed the file"

# A date no calendar has ("13/01/26" passes no date check, and load refuses
# it, but a damaged record may hold it: written into the item in slot 1, at
# 34 + 121 + 64) refuses the export and names the item.
printf '0000\t..Control Record\t-1\t01/02/25\t0\t1.00\t\tD\t1\t0\t0\n0101\tX\t101\t12/01/26\t0\t1.00\t\tD\t0\t1\t0\n' |
  "$tool" load Checks check
printf '13/01/26' | dd of=Checks.IDT bs=1 seek=219 conv=notrunc status=none
expect_status 1 "$tool" export qif kept.csv
grep -q 'item 0101' err.txt || fail "damaged date: $(cat err.txt)"
[ "$(cat kept.csv)" = keep ] || fail "a refused export changed the file"
[ "$(ls | grep -c 'kept.csv.')" = 0 ] || fail "a refused export left a file behind: $(ls)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "pennant-data export: all checks held"
