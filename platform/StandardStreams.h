// The standard descriptors a program is started with.
#pragma once

namespace platform {

// Gives each of the descriptors 0, 1 and 2 that is closed a read-only /dev/null. A program
// started with one closed (`2>&-` in a script) would otherwise give that number to the next
// file or socket it opens, and what it prints there would land in a statement, an output, the
// settings or the display's connection. Read-only, so that printing still fails as it did on
// the closed descriptor, and nothing is reported as written that was lost. Call it first.
void OccupyStandardDescriptors();

}  // namespace platform
