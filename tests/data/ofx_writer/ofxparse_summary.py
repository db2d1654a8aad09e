# Prints one line per account of an OFX file as python3-ofxparse reads it:
# "ACCTID|amount@YYYYMMDDHHMMSS amount@..." with the transactions sorted; accounts without
# transactions are left out, as our reader leaves them out.
import sys

import ofxparse

with open(sys.argv[1], 'rb') as f:
    ofx = ofxparse.OfxParser.parse(f)
for account in ofx.accounts:
    if not account.statement.transactions:
        continue
    items = []
    for t in account.statement.transactions:
        amount = t.amount if hasattr(t, 'amount') else t.total
        date = t.date if hasattr(t, 'date') else t.tradeDate
        items.append('%.2f@%s' % (amount, date.strftime('%Y%m%d%H%M%S')))
    print('%s|%s' % (account.account_id, ' '.join(sorted(items))))
