#!/usr/bin/python3
"""Opens each compound file named on the command line with olefile, defects raised, and prints
one line per file: its streams with their sizes, then the SummaryInformation created and
last-saved times when the file has one. Exit status 1 on the first file olefile refuses."""
import sys

import olefile

for path in sys.argv[1:]:
    try:
        ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
        if ole.parsing_issues:
            raise ValueError(ole.parsing_issues)
        streams = ['/'.join(e) + '=' + str(ole.get_size('/'.join(e))) for e in ole.listdir()]
        times = ''
        if ole.exists('\x05SummaryInformation'):
            p = ole.getproperties('\x05SummaryInformation', convert_time=True)
            times = ' created=' + p[12].isoformat() + ' saved=' + p[13].isoformat()
        print(' '.join(s.replace('\x05', '^E').replace('\x01', '^A') for s in sorted(streams)) + times)
    except Exception as e:  # report which file and why
        print(path, 'refused:', e)
        sys.exit(1)
