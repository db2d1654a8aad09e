/*
 * Holds a sheet's page setup and writes it as a fixed sequence of records. The SETUP and PLS
 * records are owned through unique_ptr, so copying deep-copies them. Printer settings move between
 * one flat byte buffer and a PLS record chained to CONTINUE records. TotalSize adds up the same
 * records, in the same conditions, that SaveToStream writes.
 */
#include "Source/XlsAdapter/Records/PageSetup.h"

#include <algorithm>

#include "Source/XlsAdapter/DataStream.h"

namespace vv {

// With ScaleWithDoc set, a new setup has the flags NeedsToSave treats as default, so no
// HEADERFOOTER record is written until something changes.
TPageSetup::TPageSetup() : Setup(std::make_unique<TSetupRecord>()) { HeaderAndFooter.ScaleWithDoc = true; }

TPageSetup::TPageSetup(const TPageSetup& other)
    : HeaderAndFooter(other.HeaderAndFooter),
      HCenter(other.HCenter),
      VCenter(other.VCenter),
      LeftMargin(other.LeftMargin),
      RightMargin(other.RightMargin),
      TopMargin(other.TopMargin),
      BottomMargin(other.BottomMargin),
      PrintSize(other.PrintSize) {
  // Each pointer owns its record, so the copy takes a fresh record from DoCopyTo instead of
  // sharing the other's.
  if (other.Setup) Setup.reset(static_cast<TSetupRecord*>(other.Setup->DoCopyTo(nullptr)));
  if (other.Pls) Pls.reset(static_cast<TxBaseRecord*>(other.Pls->DoCopyTo(nullptr)));
}

TPrinterDriverSettings TPageSetup::GetPrinterDriverSettings() const {
  TPrinterDriverSettings settings;
  // Joins PLS with every CONTINUE link after it, in chain order.
  for (const TxBaseRecord* r = Pls.get(); r != nullptr; r = r->Continue.get())
    settings.Data.insert(settings.Data.end(), r->Data.begin(), r->Data.end());
  return settings;
}

void TPageSetup::SetPrinterDriverSettings(const TPrinterDriverSettings& settings) {
  // This is the largest body per record. For example, 20000 bytes become a PLS of 8224, a CONTINUE
  // of 8224 and a last CONTINUE of 3552.
  constexpr std::size_t MaxBody = 8224;
  constexpr std::int32_t PlsId = 0x004D;
  const TBytes& data = settings.Data;
  if (data.empty()) {
    Pls.reset();
    return;
  }
  // The end is clamped to the data size, so only the last piece can be shorter than MaxBody.
  auto piece = [&](std::size_t at) {
    return TBytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                  data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), at + MaxBody)));
  };
  auto pls = std::make_unique<TxBaseRecord>(PlsId, piece(0));
  TxBaseRecord* tail = pls.get();
  for (std::size_t at = MaxBody; at < data.size(); at += MaxBody) {
    tail->Continue = std::make_unique<TContinueRecord>(piece(at));
    tail = tail->Continue.get();
  }
  // The new chain replaces the old one only once it is complete, and the old PLS and its links are
  // freed here.
  Pls = std::move(pls);
}

void TPageSetup::EnsureRequiredRecords(bool isChart) {
  if (!Setup) Setup = std::make_unique<TSetupRecord>();
  // Only an unset size (-1) takes the chart default. A size set earlier is kept.
  if (isChart && PrintSize == -1) PrintSize = 3;
}

void TPageSetup::SaveToStream(IDataStream& writer, TSaveData* saveData) const {
  const std::uint8_t sheetGuid[THeaderFooterExtRecord::GuidSize] = {};
  SaveToStream(writer, saveData, sheetGuid);
}

void TPageSetup::SaveToStream(IDataStream& writer, TSaveData* saveData,
                              const std::uint8_t (&viewGuid)[THeaderFooterExtRecord::GuidSize]) const {
  // The record order here is fixed. TotalSize must count exactly these records, each under the
  // same condition that makes it write.
  TPageHeaderFooterRecord::SaveRecord(writer, TPageHeaderFooterRecord::HeaderId, HeaderAndFooter.DefaultHeader);
  TPageHeaderFooterRecord::SaveRecord(writer, TPageHeaderFooterRecord::FooterId, HeaderAndFooter.DefaultFooter);
  THCenterRecord::SaveRecord(writer, HCenter);
  TVCenterRecord::SaveRecord(writer, VCenter);
  TLeftMarginRecord::SaveRecord(writer, LeftMargin);
  TRightMarginRecord::SaveRecord(writer, RightMargin);
  TTopMarginRecord::SaveRecord(writer, TopMargin);
  TBottomMarginRecord::SaveRecord(writer, BottomMargin);
  if (Pls) Pls->SaveToStream(writer, saveData, 0);
  if (Setup) Setup->SaveToStream(writer, saveData, 0);
  TPrintSizeRecord::SaveRecord(writer, PrintSize);
  if (THeaderFooterExtRecord::NeedsToSave(HeaderAndFooter))
    THeaderFooterExtRecord::SaveRecord(writer, viewGuid, HeaderAndFooter);
}

// Each StandardSize returns 0 for a record its SaveRecord skips: an unset margin, PrintSize -1, or
// HEADERFOOTER with default flags.
std::int32_t TPageSetup::TotalSize() const {
  return TPageHeaderFooterRecord::StandardSize(HeaderAndFooter.DefaultHeader) +
         TPageHeaderFooterRecord::StandardSize(HeaderAndFooter.DefaultFooter) + THCenterRecord::StandardSize() +
         TVCenterRecord::StandardSize() + TMarginRecord::StandardSize(LeftMargin) +
         TMarginRecord::StandardSize(RightMargin) + TMarginRecord::StandardSize(TopMargin) +
         TMarginRecord::StandardSize(BottomMargin) + (Pls ? Pls->TotalSize() : 0) +
         (Setup ? Setup->TotalSize() : 0) + TPrintSizeRecord::StandardSize(PrintSize) +
         THeaderFooterExtRecord::StandardSize(HeaderAndFooter);
}

}  // namespace vv
