#!/usr/bin/python3
"""Prints olefile's metadata of a compound file (defects raised), one "name=value" a line."""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
meta = ole.get_metadata()
for name in ("title", "subject", "author", "keywords", "last_saved_by", "creating_application", "company",
             "create_time", "last_saved_time"):
    value = getattr(meta, name)
    if isinstance(value, bytes):
        value = value.decode("cp1252")
    if isinstance(value, str):
        value = value.rstrip("\x00")  # olefile keeps the terminator of UTF-16 strings
    print("%s=%s" % (name, value))
print("streams=%s" % ",".join("/".join(e).replace("\x05", "^E").replace("\x01", "^A") for e in ole.listdir()))
