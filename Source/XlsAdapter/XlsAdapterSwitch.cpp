/*
 * Maps a file-name extension to a format case by a linear scan of a nine-entry table. The second
 * lookup reuses the first and narrows the result to the workbook kinds.
 */
#include "Source/XlsAdapter/XlsAdapterSwitch.h"

namespace vv {

namespace {

struct TCase {
  std::u16string_view extension;
  XlsAdapterSwitch::TFileFormatCase result;
};

constexpr TCase kFormats[] = {
    {u".csv", XlsAdapterSwitch::Csv},   {u".pxl", XlsAdapterSwitch::Pxl},   {u".txt", XlsAdapterSwitch::Txt},
    {u".xls", XlsAdapterSwitch::Xls},   {u".xlsm", XlsAdapterSwitch::Xlsm}, {u".xlsx", XlsAdapterSwitch::Xlsx},
    {u".xlt", XlsAdapterSwitch::Xlt},   {u".xltm", XlsAdapterSwitch::Xltm}, {u".xltx", XlsAdapterSwitch::Xltx},
};

}  // namespace

XlsAdapterSwitch::TFileFormatCase XlsAdapterSwitch::HashGetFileFormat(std::u16string_view extension) {
  for (const auto& c : kFormats)
    if (c.extension == extension) return c.result;
  return None;
}

XlsAdapterSwitch::TFileFormatCase XlsAdapterSwitch::HashGetFileIsTemplate(std::u16string_view extension) {
  TFileFormatCase r = HashGetFileFormat(extension);
  // Csv, Pxl and Txt are mapped to None, so ".txt" gives None while ".xltm" gives Xltm.
  return r == Csv || r == Pxl || r == Txt ? None : r;
}

}  // namespace vv
