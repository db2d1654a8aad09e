// Cuts the number-format table (value, format, ...) into one fuzz input per row, shaped as
// fuzz_numfmt reads them: the value's 8 bytes, then the format's UTF-8. A text value counts
// as 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TABLE.tsv FOLDER\n", argv[0]);
    return 2;
  }
  // Read in binary, so a CRLF line keeps its '\r' until it is stripped below.
  std::ifstream table(argv[1], std::ios::binary);
  if (!table) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  std::string line;
  int row = 0;
  while (std::getline(table, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank and '#' lines are skipped, as are lines without a tab; none of them uses up a row
    // number.
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::size_t end = line.find('\t', tab + 1);
    const std::string value = line.substr(0, tab);
    // Only the second field is the format: "1234.5\t#,##0.00\tnote" gives the value "1234.5" and
    // the format "#,##0.00".
    const std::string format = line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
    // A value starting with an apostrophe is text and becomes 0; strtod without an end pointer
    // keeps any numeric prefix and gives 0 for anything else.
    const double number = value.empty() || value[0] == '\'' ? 0 : std::strtod(value.c_str(), nullptr);
    unsigned char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    char name[32];
    // Files are named row001, row002 … after the rows written so far.
    std::snprintf(name, sizeof name, "row%03d", ++row);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    out << format;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  // Fails when no row was written.
  return row > 0 ? 0 : 1;
}
