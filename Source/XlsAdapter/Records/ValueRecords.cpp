/*
 * Reads the single value of small global records from their loaded bodies, and writes the few
 * records whose bodies the header's word and flag templates cannot produce.
 */
#include "Source/XlsAdapter/Records/ValueRecords.h"

#include "Source/XlsAdapter/DataStream.h"

namespace vv {

std::uint16_t TWordRecord::Value(const TBytes& body) {
  if (body.size() < 2) return 0;
  // Little-endian: body bytes 0x01 0x02 give 0x0201.
  return static_cast<std::uint16_t>(body[0] | (body[1] << 8));
}

// A word of 2 or any other non-zero value other than 1 reads false.
bool TBoolRecord::Value(const TBytes& body) { return body.size() >= 2 && TWordRecord::Value(body) == 1; }

double TDoubleRecord::Value(const TBytes& body) { return body.size() < 8 ? 0.0 : BitConverter::ToDouble(body, 0); }

void TPrecisionRecord::SaveRecord(IDataStream& writer, bool precisionAsDisplayed) {
  writer.WriteHeader(Id, 2);
  writer.Write16(precisionAsDisplayed ? 0 : 1);
}

void TDeltaRecord::SaveRecord(IDataStream& writer, double value) {
  writer.WriteHeader(Id, 8);
  const TBytes bytes = BitConverter::GetBytes(value);
  writer.Write(bytes, 8);
}

void TDSFRecord::SaveDSF(IDataStream& writer) {
  writer.WriteHeader(Id, 2);
  writer.Write16(0);
}

void TTemplateRecord::SaveNewRecord(IDataStream& writer) { writer.WriteHeader(Id, 0); }

}  // namespace vv
