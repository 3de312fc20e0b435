#!/usr/bin/env bash
# The checker takes an account whose check data set is missing as one never
# opened, even when its payee and category data sets are there because
# another account names them too: the missing one gets a remark, not a
# problem. With the check data set there, a missing one is a problem.
# usage: findings_check.sh PENNANT-DATA FIXTURES DRIVE-FIXTURES
# (the accounts from FIXTURES, the other data sets from DRIVE-FIXTURES)
set -euo pipefail
data="$1" fixtures="$2" shared="$3"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$data" load Accnt account "$fixtures/shared_sets.tsv"
"$data" load Checks check "$shared/checks.tsv"
"$data" load Payees payee "$shared/payees.tsv"
"$data" load Catgy category "$shared/categories.tsv"
"$data" check >check.txt
grep -qx "Chk2: not created yet (account 2 was never opened; opening it creates its data sets)" check.txt
rm Payees.IDT
if "$data" check >check.txt; then
  echo "a payee data set missing beside its check data set went unreported"
  exit 1
fi
grep -q "^Payees: cannot be read" check.txt
