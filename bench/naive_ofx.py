#!/usr/bin/env python3
"""The yardstick for the converter's speed: a naive one-pass OFX SGML to CSV script.

naive_ofx.py IN.ofx OUT.csv -- one regular-expression pass over the transactions, writing
the same 26 columns as the converter's "Regular CSV" (no memo enhancement, no balances).
"""
import csv
import re
import sys

HEADER = ["Row #", "Date", "Amount", "Deposit", "Withdrawal", "Name", "Memo", "Doc #", "Currency",
          "Unique Trans. ID", "Investment Action", "Security ID", "Security Name", "Ticker", "Price",
          "Quantity of Shares", "Commission", "DEBIT/CREDIT", "Unique Trans. ID", "Bank ID",
          "Account #", "Account Type", "Balance", "Initiated", "Settle Date", "Trade Date"]
TRN = re.compile(r"<STMTTRN>(.*?)</STMTTRN>", re.S)
FIELD = re.compile(r"<(\w+)>([^<\r\n]*)")


def main():
    text = open(sys.argv[1], encoding="cp1252").read()
    head = dict(FIELD.findall(text[:text.find("<BANKTRANLIST>")]))
    with open(sys.argv[2], "w", encoding="cp1252", newline="") as out:
        w = csv.writer(out, lineterminator="\n")
        w.writerow(HEADER)
        for row, m in enumerate(TRN.finditer(text), 1):
            f = dict(FIELD.findall(m.group(1)))
            amount = float(f.get("TRNAMT", "0"))
            d = f.get("DTPOSTED", "")
            date = "%s-%s-%s" % (d[0:4], d[4:6], d[6:8])
            w.writerow([row, date, "%.2f" % amount, "%.2f" % amount if amount > 0 else "",
                        "%.2f" % -amount if amount < 0 else "", f.get("NAME", ""), f.get("MEMO", ""),
                        f.get("CHECKNUM", ""), head.get("CURDEF", ""), "", "", "", "", "",
                        "0.000000", "0.000000", "0.00", f.get("TRNTYPE", ""), f.get("FITID", ""),
                        head.get("BANKID", ""), head.get("ACCTID", ""), head.get("ACCTTYPE", ""),
                        "0.00", date, date, date])


if __name__ == "__main__":
    main()
