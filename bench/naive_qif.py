#!/usr/bin/env python3
"""The yardstick for the converter's speed: a naive one-pass QIF to CSV script.

naive_qif.py IN.qif OUT.csv -- one regular-expression pass over the transactions, writing
the same 26 columns as the converter's "Regular CSV" (no splits, no balances).
"""
import csv
import re
import sys

HEADER = ["Row #", "Date", "Amount", "Deposit", "Withdrawal", "Name", "Memo", "Doc #", "Currency",
          "Unique Trans. ID", "Investment Action", "Security ID", "Security Name", "Ticker", "Price",
          "Quantity of Shares", "Commission", "DEBIT/CREDIT", "Unique Trans. ID", "Bank ID",
          "Account #", "Account Type", "Balance", "Initiated", "Settle Date", "Trade Date"]
RECORD = re.compile(r"((?:^[DTPMNLU].*\n)+)\^\n?", re.M)
DATE = re.compile(r"(\d+)/(\d+)['/](\d+)")


def main():
    text = open(sys.argv[1], encoding="cp1252").read()
    with open(sys.argv[2], "w", encoding="cp1252", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(HEADER)
        for row, m in enumerate(RECORD.finditer(text), 1):
            f = {line[0]: line[1:] for line in m.group(1).splitlines()}
            amount = float(f.get("T", "0").replace(",", ""))
            dm = DATE.match(f.get("D", ""))
            date = "%04d-%02d-%02d" % (int(dm.group(3)), int(dm.group(1)), int(dm.group(2))) if dm else ""
            w.writerow([row, date, "%.2f" % amount, "%.2f" % amount if amount > 0 else "",
                        "%.2f" % -amount if amount < 0 else "", f.get("P", ""), f.get("M", ""),
                        f.get("N", ""), "", "", "", "", "", "", "0.000000", "0.000000", "0.00",
                        "DEBIT" if amount < 0 else "CREDIT", "", "", "", "Bank", "0.00", date, date,
                        date])


if __name__ == "__main__":
    main()
