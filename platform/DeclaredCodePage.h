// The code page a statement file names for itself: "CHARSET:1252" in an OFX header, the
// encoding of an XML prolog, or an OFC file's "<CPAGE>1252". Files in a single-byte or double-byte code page are otherwise
// read in the locale's code page, which garbles their letters when the two differ.
#pragma once
#include <string_view>

namespace platform {

// The Windows code page that the header before the first tag of `bytes`, or the CPAGE of an
// OFC file, declares; 0 when it
// declares none, or Unicode, or a code page this program does not read.
int DeclaredCodePage(std::string_view bytes);

}  // namespace platform
