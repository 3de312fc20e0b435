#!/usr/bin/env bash
# pennant-data end to end, in a temporary folder:
#   every kind loads, dumps in key-1 order as expected, and round-trips
#   (dump | load gives the same dump), also under a name with a folder;
#   a refused file (a bad line, a record the checker flags) names its line
#   and leaves the data set as it was, and so does a load while Pennant runs;
#   usage errors exit 2, a missing or foreign data set exits 1;
#   check alone follows the account master to every data set, passes a sound
#   register, reports a damaged or missing data set with its line and exit 1,
#   and says so when there is no account master.
# usage: pennant_data_test.sh PENNANT-DATA FIXTURE-FOLDER
set -u
tool="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect_status WANT COMMAND...: runs COMMAND, keeps its stderr in err.txt
expect_status() {
  local want="$1"; shift
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, wanted $want: $(cat err.txt)"
}

mkdir sub
for kind in account check payee category help; do
  for name in "$kind" "sub\\$kind"; do
    expect_status 0 "$tool" load "$name" "$kind" "$fixtures/$kind.tsv"
    expect_status 0 "$tool" dump "$name"
    cp out.txt first.txt
    diff -u "$fixtures/$kind.dump" first.txt >diff.txt || fail "dump of $name differs: $(cat diff.txt)"
    # the dump loads back (from standard input) to the same dump
    "$tool" load again "$kind" <first.txt 2>err.txt || fail "reload of $name: $(cat err.txt)"
    expect_status 0 "$tool" dump again
    cmp -s first.txt out.txt || fail "$kind does not round-trip: $(diff first.txt out.txt)"
  done
done
[ -f sub/check.IDT ] || fail "sub\\check was not stored as sub/check.IDT"

# A refused file: the message names the line, and the data set keeps its records.
"$tool" dump category >before.txt
printf 'A\tOne\nB\tTwo\nc\tThree\nD\tFour\n' >bad.tsv
expect_status 1 "$tool" load category category bad.tsv
grep -q 'bad.tsv: line 3: categoryLetter' err.txt || fail "refusal does not name line 3: $(cat err.txt)"
"$tool" dump category >after.txt
cmp -s before.txt after.txt || fail "a refused load changed the data set"

# Records the checker would report are refused the same way, each named by
# its line: an amount not above 0, a date no calendar has, a control record
# whose counter points at an item's number.
"$tool" dump check >before.txt
printf '0000\t..Control Record\t-1\t01/02/26\t0\t0\t\tD\t1\t100\t0\n# a comment\n6001\t.Deposit-ATM\t6001\t02/30/26\t0\t5\t\tD\t0\t1\t0\n0101\tGas\t101\t01/02/26\t0\t-5\t\tU\t0\t0\t0\n' >flagged.tsv
expect_status 1 "$tool" load check check flagged.tsv
grep -qF 'flagged.tsv: line 1 (key 0000): the non-check counter 1 gives the next item number 6001' err.txt ||
  fail "the control record's counter not refused: $(cat err.txt)"
grep -qF 'flagged.tsv: line 3 (key 6001): date "02/30/26" is no date' err.txt || fail "bad date not refused: $(cat err.txt)"
grep -qF 'flagged.tsv: line 4 (key 0101): amount is -5, not above 0' err.txt || fail "negative amount not refused: $(cat err.txt)"
grep -qF 'nothing was stored' err.txt || fail "the refusal does not say nothing was stored: $(cat err.txt)"
"$tool" dump check >after.txt
cmp -s before.txt after.txt || fail "a refused load of flagged records changed the data set"

# While Pennant runs in the folder (it holds the folder's lock, as this shell
# does here), load is refused and changes nothing.
exec 9>.pennant.lock
flock 9
expect_status 1 "$tool" load check check "$fixtures/check.tsv"
grep -qF 'Pennant is running with the data in this folder; close it first' err.txt ||
  fail "a load under a running Pennant: $(cat err.txt)"
flock -u 9
exec 9>&-
"$tool" dump check >after.txt
cmp -s before.txt after.txt || fail "a load refused for the lock changed the data set"

# An empty file makes an empty data set: only the header line.
expect_status 0 "$tool" load empty payee /dev/null
expect_status 0 "$tool" dump empty
[ "$(cat out.txt)" = "$(head -1 "$fixtures/payee.dump")" ] || fail "empty dump: $(cat out.txt)"

# Usage errors: 2. Missing or foreign data sets and unreadable files: 1.
expect_status 2 "$tool"
expect_status 2 "$tool" dump
expect_status 2 "$tool" dump a b
expect_status 2 "$tool" frobnicate x
expect_status 2 "$tool" load x checks "$fixtures/check.tsv"
expect_status 2 "$tool" load x
expect_status 1 "$tool" dump missing
expect_status 1 "$tool" load x check no-such-file.tsv
[ -e x.IDT ] && fail "a load from a missing file created the data set"
printf 'not a data set at all, just some text of sufficient length\n' >foreign.IDT
expect_status 1 "$tool" dump foreign
# A pipe planted at a data set's name is refused, never waited on.
mkfifo pipe.IDT
expect_status 1 timeout 10 "$tool" dump pipe
expect_status 1 timeout 10 "$tool" check pipe
expect_status 1 "$tool" load nofolder\\x check "$fixtures/check.tsv"

# check: a sound register of the fixtures passes, account by account.
mkdir reg reg/sub && cd reg || exit 1
"$tool" load Accnt account "$fixtures/account.tsv" &&
  "$tool" load Checks check "$fixtures/check.tsv" &&
  for letter in {A..Z}; do printf '%s\tName %s\n' "$letter" "$letter"; done | "$tool" load Catgy category &&
  "$tool" load Payees payee "$fixtures/payee.tsv" &&
  "$tool" load Help help "$fixtures/help.tsv" || fail "the register for check could not be loaded"
expect_status 0 "$tool" check
cat >want.txt <<'EOF'
Accnt: ok
Checks: ok
Catgy: ok
Payees: ok
Help: ok
sub\Chk2: not created yet (account 2 was never opened; opening it creates its data sets)
sub\Cat2: not created yet (account 2 was never opened; opening it creates its data sets)
sub\Pay2: not created yet (account 2 was never opened; opening it creates its data sets)
EOF
diff -u want.txt out.txt >diff.txt || fail "check of a sound register: $(cat diff.txt)"
expect_status 0 "$tool" check Checks Catgy

# A flag of 2 written into the item in slot 1 (cleared, at 34 + 121 + 115).
printf '\002\000' | dd of=Checks.IDT bs=1 seek=270 conv=notrunc status=none
expect_status 1 "$tool" check
grep -qxF 'Checks: slot 1 (key 0101): cleared is 2, not 0 or 1' out.txt || fail "bad flag not reported: $(cat out.txt)"
grep -qxF 'Checks: 1 problem' out.txt || fail "no closing line for Checks: $(cat out.txt)"
grep -qxF 'Payees: ok' out.txt || fail "the other data sets are no longer checked: $(cat out.txt)"
expect_status 1 "$tool" check Checks

# An account with only some of its data sets is damaged; a missing data set
# named on the command line is a problem too.
"$tool" load 'sub\Chk2' check "$fixtures/check.tsv" || fail "sub\\Chk2 could not be loaded"
expect_status 1 "$tool" check
grep -qxF 'sub\Cat2: cannot be read (sub/Cat2.IDT: No such file or directory)' out.txt ||
  fail "a missing category data set not reported: $(cat out.txt)"
expect_status 1 "$tool" check nothing
grep -qxF 'nothing: 1 problem' out.txt || fail "a missing named data set: $(cat out.txt)"
expect_status 2 "$tool" check Checks ''
cd .. || exit 1

# No account master: check alone says so.
mkdir bare && cd bare || exit 1
expect_status 1 "$tool" check
grep -q 'Accnt: the account master cannot be read' err.txt || fail "no account master: $(cat err.txt)"
cd .. || exit 1

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "pennant-data: all checks held"
