// Deflating and writing a 50 MB package against zlib's own speed on the same bytes. The
// package writer should cost little beyond zlib: the ratio of the two times is the overhead
// of the zip entry streams, CRC and headers (and, for the XML case, of the XML writer).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"
#include "package/OpenXmlNamespaces.h"
#include "package/PackageWriter.h"
#include "platform/Text.h"

namespace {

using namespace vv;

constexpr std::size_t kBytes = 50u << 20;
constexpr std::size_t kChunk = 4096;  // the XML writer's byte buffer

// Worksheet-like XML of 50 MB.
const std::string& SheetXml() {
  static const std::string xml = [] {
    std::string s;
    s.reserve(kBytes + 256);
    for (int row = 1; s.size() < kBytes; ++row) {
      const std::string r = std::to_string(row);
      s += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + std::to_string(row % 977) + "</v></c><c r=\"B" + r +
           "\"><v>" + std::to_string(row * 37 % 100003) + ".25</v></c><c r=\"C" + r + "\" s=\"1\"><v>" +
           std::to_string(45000 + row % 3000) + "</v></c></row>";
    }
    s.resize(kBytes);
    return s;
  }();
  return xml;
}

// zlib alone: raw deflate (window bits -15, memory level 8, default level and strategy) and
// CRC-32 of the same bytes in the same chunks, output discarded.
void BM_ZlibDeflate(benchmark::State& state) {
  const std::string& xml = SheetXml();
  std::vector<Bytef> out(1 << 16);
  for (auto _ : state) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    uLong crc = 0;
    std::size_t compressed = 0;
    for (std::size_t p = 0; p < xml.size(); p += kChunk) {
      const auto n = static_cast<uInt>(std::min(kChunk, xml.size() - p));
      crc = crc32(crc, reinterpret_cast<const Bytef*>(xml.data() + p), n);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.data() + p));
      z.avail_in = n;
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_NO_FLUSH);
        compressed += out.size() - z.avail_out;
      } while (z.avail_out == 0);
    }
    int rc;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&z, Z_FINISH);
      compressed += out.size() - z.avail_out;
    } while (rc != Z_STREAM_END);
    deflateEnd(&z);
    benchmark::DoNotOptimize(crc);
    state.counters["compressed"] = static_cast<double>(compressed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);

// The same bytes written as one part of a package into memory.
void BM_PackageWriter(benchmark::State& state) {
  const std::string& xml = SheetXml();
  for (auto _ : state) {
    TMemoryStream out;
    {
      TPackageWriter package(out);
      auto part = package.CreatePart(u"/xl/worksheets/sheet1.xml", u"application/xml");
      for (std::size_t p = 0; p < xml.size(); p += kChunk)
        part->GetStream().WriteBuffer(xml.data() + p, static_cast<std::int64_t>(std::min(kChunk, xml.size() - p)));
      part.reset();
      package.Close();
    }
    state.counters["compressed"] = static_cast<double>(out.GetSize());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PackageWriter)->Unit(benchmark::kMillisecond);

// About 50 MB of cells written element by element through the Open XML part writer.
void BM_OpenXmlWriterCells(benchmark::State& state) {
  const int rows = static_cast<int>(kBytes / 120);
  for (auto _ : state) {
    TMemoryStream out;
    {
      TOpenXmlWriter w(&out, TOpenXmlNamespaces::GetNamespaces(false), false);
      w.CreatePart(u"/xl/worksheets/sheet1.xml", u"application/xml");
      w.WriteStartDocument(u"worksheet", true);
      w.WriteStartElement(u"sheetData", false);
      for (int row = 1; row <= rows; ++row) {
        w.WriteStartElement(u"row");
        w.WriteAtt(u"r", row);
        for (int col = 1; col <= 3; ++col) {
          w.WriteStartElement(u"c");
          w.WriteAttAsAddress(u"r", TCellAddress(row, col));
          w.WriteAtt(u"s", col == 3 ? 1 : 0, 0);
          w.WriteElement(u"v", static_cast<double>(row * 37 % 100003) + 0.25 * (col - 1));
          w.WriteEndElement();
        }
        w.WriteEndElement();
      }
      w.WriteEndElement();
      w.WriteEndDocument();
      w.Close();
    }
    state.counters["compressed"] = static_cast<double>(out.GetSize());
  }
}
BENCHMARK(BM_OpenXmlWriterCells)->Unit(benchmark::kMillisecond);

}  // namespace
