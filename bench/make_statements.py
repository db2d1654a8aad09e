#!/usr/bin/env python3
"""Writes a bank statement of N transactions for the converter benchmarks.

make_statements.py ofx|qif COUNT FILE

OFX is SGML with CRLF line ends (one checking account); QIF is one bank account. A share of
the payees and memos begin with the phrases the memo enhancement looks for, so that the
matching is exercised as on real statements.
"""
import sys

PHRASES = ["DEBIT PURCHASE", "DEBIT CARD PURCHASE", "POS PURCHASE", "BILL PAYMENT",
           "ACH ELECTRONIC CREDIT", "INCOMING WIRE TRANSFER", "Mobile Purchase Sign Based"]
SHOPS = ["Corner Grocery", "Main St Hardware", "Cafe Lumen", "City Parking", "Book Nook",
         "Fuel Stop #12", "Pharmacy (North)", "Garden Centre"]


def day(i):
    """Dates from 1 January 2020, 40 transactions a day, as (year, month, day)."""
    import datetime
    d = datetime.date(2020, 1, 1) + datetime.timedelta(days=i // 40)
    return d.year, d.month, d.day


def amount(i):
    cents = (i * 7919) % 250000 + 1
    sign = "" if i % 7 == 0 else "-"
    return "%s%d.%02d" % (sign, cents // 100, cents % 100)


def payee_memo(i):
    phrase = PHRASES[i % len(PHRASES)]
    shop = SHOPS[i % len(SHOPS)]
    kind = i % 4
    if kind == 0:
        return phrase, "%s, ref %d" % (shop, i)          # payee is a phrase alone
    if kind == 1:
        return "%s %s" % (phrase, shop), "card %04d" % (i % 10000)  # payee begins with one
    if kind == 2:
        return shop, "%s %d" % (phrase, i)               # memo begins with one
    return "%s %d" % (shop, i % 97), "Invoice %d" % i


def ofx(count, out):
    w = out.write
    w("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
      "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
      "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n"
      "<BANKID>211274450\r\n<ACCTID>0048812736\r\n<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n"
      "<BANKTRANLIST>\r\n<DTSTART>20200101\r\n<DTEND>20291231\r\n")
    for i in range(count):
        y, m, d = day(i)
        a = amount(i)
        payee, memo = payee_memo(i)
        w("<STMTTRN>\r\n<TRNTYPE>%s\r\n<DTPOSTED>%04d%02d%02d120000\r\n<TRNAMT>%s\r\n"
          "<FITID>%012d\r\n<NAME>%s\r\n<MEMO>%s\r\n</STMTTRN>\r\n"
          % ("DEBIT" if a.startswith("-") else "CREDIT", y, m, d, a, 100000000 + i,
             payee.replace("&", "&amp;"), memo.replace("&", "&amp;")))
    w("</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1000.00\r\n<DTASOF>20291231\r\n</LEDGERBAL>\r\n"
      "</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n")


def qif(count, out):
    w = out.write
    w("!Type:Bank\n")
    for i in range(count):
        y, m, d = day(i)
        payee, memo = payee_memo(i)
        w("D%02d/%02d/%04d\nT%s\nP%s\nM%s\n" % (m, d, y, amount(i), payee, memo))
        if i % 5 == 0:
            w("N%d\n" % (1000 + i))
        w("LGroceries\n^\n")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("ofx", "qif"):
        sys.exit(__doc__)
    with open(sys.argv[3], "w", encoding="ascii", newline="") as out:
        (ofx if sys.argv[1] == "ofx" else qif)(int(sys.argv[2]), out)


if __name__ == "__main__":
    main()
