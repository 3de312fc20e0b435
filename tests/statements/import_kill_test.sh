#!/usr/bin/env bash
# pennant-data import --apply killed at random moments: after each kill the
# data sets, once opened again (the library puts back a message cut short),
# hold all of the import or none of it, and pass the checker.
# usage: import_kill_test.sh PENNANT-DATA [TRIALS]
set -u
tool="$1"
trials="${2:-12}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# 2,000 open checks and a statement that clears each and adds 500 fees.
printf '0\tChecking Account\t\t\t\tChecks\tCatgy\tPayees\n' >account.tsv
printf 'D\tDeposit\nS\tService Chgs\nW\tWithdrawals\n' >category.tsv
: >payee.tsv
awk 'BEGIN {
  total = 0
  for (n = 1; n <= 2000; n++) total += n
  printf "0000\t..Control Record\t-1\t01/01/26\t0\t%d\t\tD\t1\t2001\t0\n", 100000 - total
  for (n = 1; n <= 2000; n++) printf "%04d\t.Misc\t%d\t01/01/26\t0\t%d\t\tW\t0\t0\t0\n", n, n, n
}' >check.tsv
awk 'BEGIN {
  print "Date,Check Number,Description,Amount"
  for (n = 1; n <= 2000; n++) printf "2026-01-15,%d,CHECK %d,-%d.00\n", n, n, n
  for (n = 1; n <= 500; n++) printf "2026-01-20,,FEE %d,-1.00\n", n
}' >statement.csv
before_balance=$((100000 - 2001000))
after_balance=$((before_balance - 500))

reset() {
  rm -f ./*.IDT ./*.JNL
  "$tool" load Accnt account account.tsv && "$tool" load Checks check check.tsv &&
    "$tool" load Catgy category category.tsv && "$tool" load Payees payee payee.tsv
}

whole=0 none=0
for trial in $(seq "$trials"); do
  reset || { fail "set-up"; break; }
  "$tool" import --apply statement.csv >/dev/null 2>&1 &
  pid=$!
  # The import takes some 70 ms here: kills spread from its start to its end.
  sleep "$(printf '0.%03d' $(( (trial * 37) % 80 + 2 )))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # Opening puts back a message cut short; the checker reads the file as it lies.
  balance="$("$tool" dump Checks | awk -F'\t' '$1 == "0000" { print $6 }')"
  "$tool" check Checks >check.out 2>&1 || fail "trial $trial: checker: $(cat check.out)"
  cleared="$("$tool" dump Checks | awk -F'\t' '$1 != "0000" && $1 !~ /^#/ && $9 == 1' | wc -l)"
  listing="$("$tool" import statement.csv 2>&1)"
  imported="$(grep -c 'already imported$' <<<"$listing")"
  if [ "$balance" = "$before_balance" ] && [ "$cleared" -eq 0 ] && [ "$imported" -eq 0 ]; then
    none=$((none + 1))
  elif [ "$balance" = "$after_balance" ] && [ "$cleared" -eq 2500 ] && [ "$imported" -eq 2500 ]; then
    whole=$((whole + 1))
  else
    fail "trial $trial: part of the import: balance $balance, $cleared cleared, $imported ids"
  fi
done
echo "import_kill_test: $trials kills, $none left nothing, $whole left the whole import"
exit $failed
