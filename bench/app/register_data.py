"""A full register for the application benchmark, made the same way every run.

The register holds every item number the program gives out once the
benchmark's own deposit and check are in: checks 1 to 5999 (the benchmark
types check 5999, the next suggested one; checks end there, since from 6000 on
the numbers are the non-check series) and deposits and other withdrawals 6001
to 9999 (the benchmark's deposit gets 9999, the one number the control
record's counter leaves free). So the data sets are made with 9,996 items and
the run brings them to 9,998, the fullest register an account can hold.

The same items are written as a journal for ledger and hledger.
"""

import random
from dataclasses import dataclass, field
from datetime import date, timedelta

VARIANT = 1993
FIRST_DAY = date(2025, 1, 1)
DAYS = 730                          # two years of dates
LAST_CHECK = 5998                   # checks on file: 1 to 5998
NON_CHECK_BASE = 6000
LAST_NON_CHECK = 9998               # non-check items on file: 6001 to 9998
BENCH_CHECK = 5999                  # the check the benchmark types
BENCH_DEPOSIT = 9999                # the number its deposit gets
OPEN_SINCE = date(2026, 11, 1)      # items from here on are mostly not cleared yet

CATEGORIES = {
    "A": "DB Adjust", "B": "Books", "C": "Clothing", "D": "Deposit", "E": "Electric",
    "F": "Food", "G": "Groceries", "H": "Housing", "I": "Insurance", "J": "CR Adjust",
    "K": "Kids", "L": "Loans", "M": "Medical", "N": "Newspapers", "O": "Office",
    "P": "Phone", "Q": "Charity", "R": "Perscript Ref", "S": "Service Chgs", "T": "Travel",
    "U": "Utilities", "V": "Vehicle", "W": "Withdrawals", "X": "Taxes", "Y": "Yard",
    "Z": "Miscellaneous",
}
SPENDING = "BCEFGHIKLMNOPQTUVXYZ"

PAYEE_FIRST = ["Acme", "Blue Ridge", "Cedar", "Delta", "Eastside", "Fairview", "Granite",
               "Harbor", "Ironwood", "Juniper", "Keystone", "Lakeside", "Maple", "Northgate",
               "Oakmont", "Pinecrest", "Quarry", "Riverside", "Summit", "Tri-County"]
PAYEE_SECOND = ["Hardware", "Dental", "Pharmacy", "Insurance", "Auto Repair", "Grocery",
                "Electric", "Water Co", "Gas Co", "Books", "Clinic", "Bakery", "Florist",
                "Garage", "Realty"]
CITIES = [("Springfield", "IL", "62701"), ("Riverton", "WY", "82501"), ("Fairfield", "CT", "06824"),
          ("Georgetown", "TX", "78626"), ("Salem", "OR", "97301")]

# Kinds of non-check item: pseudo-payee, default memo, category, credit.
DEPOSIT_KINDS = [(".Deposit-ATM", "", "D"), (".Deposit-Automatic", "", "D"),
                 (".Deposit-ATM", "Perscription Refund", "R"), (".Deposit-Counter", "", "D"),
                 (".Adj- Credit(+)", "Credit Adjustment", "J"), (".Deposit-Transfer", "Transfer", "D")]
WITHDRAWAL_KINDS = [(".Service Charge", "", "S"), (".Withdrawal-EFTS", "Electronic Funds Transfer", "W"),
                    (".Withdrawal-ATM", "", "W"), (".Adj- Debit(-)", "Debit Adjustment", "A"),
                    (".Withdrawal-Transfer", "Transfer", "W"), (".Withdrawal-Counter", "", "W")]
MEMOS = ["January bill", "Invoice 2231", "Birthday gift", "Filter and oil", "Quarterly",
         "Deposit on order", "Prescription", "Annual dues", "Late fee", "Repairs"]


@dataclass
class Item:
    number: int
    payee: str
    day: date
    amount_cents: int
    memo: str
    category: str
    is_credit: bool
    tax_item: bool = False
    cleared: bool = False
    voided: bool = False

    def effect_cents(self):
        if self.voided:
            return 0
        return self.amount_cents if self.is_credit else -self.amount_cents


@dataclass
class Register:
    today: date
    items: list
    payees: list
    control_date: date
    check_payee: str = ""            # the payee of the benchmark's check
    cities: dict = field(default_factory=dict)

    def balance_cents(self):
        return sum(item.effect_cents() for item in self.items)

    def paid_cents(self):
        """Paid-to-date of every payee: its non-void items, credits included."""
        paid = {name: 0 for name in self.payees}
        for item in self.items:
            if not item.voided and item.payee in paid:
                paid[item.payee] += item.amount_cents
        return paid


def text_date(day):
    return day.strftime("%m/%d/%y")


def money(cents):
    sign = "-" if cents < 0 else ""
    cents = abs(cents)
    return f"{sign}{cents // 100}.{cents % 100:02d}"


def make_register():
    rng = random.Random(VARIANT)
    payees = [f"{first} {second}" for first in PAYEE_FIRST for second in PAYEE_SECOND]
    assert len(payees) == 300 and all(len(name) <= 25 for name in payees)

    def spread(index, count):
        day = int(index * DAYS / count) + rng.randint(-3, 3)
        return FIRST_DAY + timedelta(days=min(max(day, 0), DAYS - 1))

    def settle(item):
        # Old items are mostly cleared by the bank, recent ones mostly open;
        # a voided item is no longer outstanding either.
        if rng.random() < 0.02:
            item.voided = True
            item.cleared = True
        else:
            item.cleared = rng.random() < (0.97 if item.day < OPEN_SINCE else 0.15)
        return item

    items = []
    for number in range(1, LAST_CHECK + 1):
        day = spread(number, LAST_CHECK)
        if rng.random() < 0.05:
            payee, category = ".Misc", "Z"
        else:
            payee, category = rng.choice(payees), rng.choice(SPENDING)
        amount = int(rng.lognormvariate(8.3, 1.0))
        amount = min(max(amount, 150), 250000)
        memo = rng.choice(MEMOS) if rng.random() < 0.4 else ""
        items.append(settle(Item(number, payee, day, amount, memo, category, False,
                                 tax_item=rng.random() < 0.08)))

    non_checks = LAST_NON_CHECK - NON_CHECK_BASE
    for index, number in enumerate(range(NON_CHECK_BASE + 1, LAST_NON_CHECK + 1)):
        day = spread(index, non_checks)
        if rng.random() < 0.4:
            payee, memo, category = rng.choice(DEPOSIT_KINDS)
            amount = rng.randint(30000, 110000)
            credit = True
        else:
            payee, memo, category = rng.choice(WITHDRAWAL_KINDS)
            amount = rng.randint(300, 1500) if payee == ".Service Charge" else rng.randint(2000, 40000)
            credit = False
        items.append(settle(Item(number, payee, day, amount, memo, category, credit)))

    today = FIRST_DAY + timedelta(days=DAYS + 4)
    register = Register(today=today, items=items, payees=payees, control_date=FIRST_DAY + timedelta(days=DAYS))
    register.check_payee = payees[0]
    register.cities = {name: CITIES[i % len(CITIES)] for i, name in enumerate(payees)}
    return register


# ---- pennant-data load text ---------------------------------------------------------------

def account_tsv():
    return "0\tChecking Account\t4417-0093-21\tFirst Federal\t\tChecks\tCatgy\tPayees\n"


def category_tsv():
    return "".join(f"{letter}\t{name}\n" for letter, name in CATEGORIES.items())


def payee_tsv(register):
    lines = ["# payeeName description address city state zipCode phone paidToDate dueDay printFlag"]
    paid = register.paid_cents()
    for i, name in enumerate(register.payees):
        city, state, zip_code = register.cities[name]
        lines.append("\t".join([name, name.split(" ", 1)[1], f"{100 + i} Main St", city, state, zip_code,
                                f"555-{1000 + i:04d}", money(paid[name]), str(i % 29), "1"]))
    return "\n".join(lines) + "\n"


def check_tsv(register):
    lines = ["# number payee itemNumber date taxItem amount memo category cleared isCredit voided"]
    counter = BENCH_DEPOSIT - NON_CHECK_BASE
    # The control record: the balance, minus the counter, the next suggested check.
    lines.append("\t".join(["0000", "..Control Record", str(-counter), text_date(register.control_date), "0",
                            money(register.balance_cents()), "", "D", "1", str(BENCH_CHECK), "0"]))
    for item in register.items:
        lines.append("\t".join([f"{item.number:04d}", item.payee, str(item.number), text_date(item.day),
                                str(int(item.tax_item)), money(item.amount_cents), item.memo, item.category,
                                str(int(item.cleared)), str(int(item.is_credit)), str(int(item.voided))]))
    return "\n".join(lines) + "\n"


# ---- the same transactions as a journal -----------------------------------------------------

def journal(register, extra_items):
    """Every item as one transaction of the checking account; a voided item
    keeps its place in the register with no amount, as it counts in no total."""
    out = []
    for item in register.items + extra_items:
        state = "* " if item.cleared else ""
        out.append(f"{item.day:%Y/%m/%d} {state}({item.number:04d}) {item.payee}")
        if item.memo:
            out.append(f"    ; {item.memo}")
        amount = 0 if item.voided else item.amount_cents
        if item.voided:
            out.append(f"    ; voided: {money(item.amount_cents)}")
        other = ("Income:" if item.is_credit else "Expenses:") + CATEGORIES[item.category]
        sign = "" if item.is_credit or amount == 0 else "-"
        out.append(f"    Assets:Checking    {sign}${money(amount)}")
        out.append(f"    {other}")
        out.append("")
    return "\n".join(out)
