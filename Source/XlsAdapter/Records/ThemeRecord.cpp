/*
 * Holds a workbook theme together with its stored THEME bytes. A loaded record joins its
 * CONTINUEFRT pieces into one body, and a changed theme drops the bytes. CalcData rebuilds the
 * bytes through a package writer. Saving splits the body back into a THEME of at most MaxBody
 * bytes plus continuations, and the size methods count the same pieces.
 */
#include "Source/XlsAdapter/Records/ThemeRecord.h"

#include <algorithm>

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

TThemeRecord::TThemeRecord(TBytes data, std::unique_ptr<TContinueRecord> continueChain)
    : theme_(TTheme_Create()), data_(std::move(data)) {
  // ThemeVersion is the u32 at byte 12, read only when the 16-byte header is complete.
  if (data_->size() >= std::size_t(HeaderSize)) theme_->ThemeVersion = std::int32_t(BitConverter::ToUInt32(*data_, 12));
  JoinContinues(continueChain.get());
  // The package past byte 16 is read by the theme reader of the reading road, not here.
}

void TThemeRecord::JoinContinues(const TContinueRecord* first) {
  for (const TContinueRecord* link = first; link != nullptr; link = link->Continue.get()) {
    if (link->Data.size() < std::size_t(FrtHeader)) XlsMessages::ThrowException(4);
    // Each continuation's 12-byte header is dropped, so data_ holds the body as one run.
    data_->insert(data_->end(), link->Data.begin() + FrtHeader, link->Data.end());
  }
}

void TThemeRecord::CalcData(const IFormatWorkbook* workbook, IThemePackageWriter* writer) {
  // Existing bytes, a standard theme or no writer leave data_ as it is.
  if (data_ || theme_->IsStandard() || writer == nullptr) return;
  const TBytes package = writer->WriteThemePackage(*theme_, workbook);
  // A 16-byte header holding the record id in its first two bytes, the rest zero, followed by the
  // package.
  TBytes data(HeaderSize + package.size(), 0);
  data[0] = std::uint8_t(Id);
  data[1] = std::uint8_t(Id >> 8);
  std::copy(package.begin(), package.end(), data.begin() + HeaderSize);
  data_ = std::move(data);
}

void TThemeRecord::InvalidateData() {
  theme_->ThemeVersion = 0;
  data_.reset();
}

std::int32_t TThemeRecord::CalcContinues() const {
  const std::int64_t length = data_ ? std::int64_t(data_->size()) : 0;
  // Each continuation carries 8223-12 = 8211 bytes. A body of 20000 bytes needs
  // (20000-8223-1)/8211+1 = 2 continuations.
  return length <= MaxBody ? 0 : std::int32_t((length - MaxBody - 1) / (MaxBody - FrtHeader) + 1);
}

void TThemeRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  if (!data_) return;
  const std::int32_t length = std::int32_t(data_->size());
  std::int32_t position = std::min(length, MaxBody);
  writer.WriteHeader(Id, std::uint16_t(position));
  writer.Write(*data_, position);
  // Ten zero bytes after the repeated id fill out each continuation's 12-byte header.
  static const TBytes reserved(FrtHeader - 2, 0);
  while (position < length) {
    const std::int32_t piece = std::min(length - position, MaxBody - FrtHeader);
    writer.WriteHeader(ContinueFrtId, std::uint16_t(piece + FrtHeader));
    writer.Write16(ContinueFrtId);
    writer.Write(reserved, std::int32_t(reserved.size()));
    writer.Write(*data_, position, piece);
    position += piece;
  }
}

std::int32_t TThemeRecord::TotalSize() const {
  // Each continuation adds a 4-byte record header and a 12-byte future-record header.
  return data_ ? std::int32_t(data_->size()) + 4 + (4 + FrtHeader) * CalcContinues() : 0;
}

std::int32_t TThemeRecord::TotalSizeNoHeaders() const {
  return data_ ? std::int32_t(data_->size()) + FrtHeader * CalcContinues() : 0;
}

TBaseRecord* TThemeRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const {
  auto* copy = new TThemeRecord(*this);
  // The theme is cloned rather than shared with the source record.
  copy->theme_ = theme_ ? theme_->Clone() : nullptr;
  return copy;
}

}  // namespace vv
