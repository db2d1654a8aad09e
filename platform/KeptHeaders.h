// The header lines that download and mail programs keep in front of a statement they save,
// told apart in bytes and in decoded text alike.
#pragma once
#include <algorithm>
#include <iterator>
#include <string_view>

namespace platform {

namespace kept_headers_detail {

template <class Char>
bool StartsWithAsciiNoCase(std::basic_string_view<Char> text, std::string_view upperPrefix) {
  const auto upper = [](Char c) { return c >= Char('a') && c <= Char('z') ? Char(c - Char('a') + Char('A')) : c; };
  return text.size() >= upperPrefix.size() &&
         std::equal(upperPrefix.begin(), upperPrefix.end(), text.begin(),
                    [&](char p, Char c) { return upper(c) == static_cast<Char>(p); });
}

}  // namespace kept_headers_detail

// "HTTP/1.1 200 OK", "HTTP/2 302": the status line of an HTTP response.
template <class Char>
bool IsHttpStatusLine(std::basic_string_view<Char> line) {
  constexpr std::string_view http = "HTTP/";
  return line.size() > http.size() &&
         std::equal(http.begin(), http.end(), line.begin(), [](char p, Char c) { return c == static_cast<Char>(p); }) &&
         line[5] >= Char('0') && line[5] <= Char('9');
}

// "Content-Type: text/plain", "MIME-Version: 1.0": a mail header's name and a colon, which
// some mail programs write with no blank after it ("Content-Type:text/plain"). Names may
// hold "_" and "." too ("X_Mailer", "X.Original-To").
template <class Char>
bool IsMailHeaderLine(std::basic_string_view<Char> line) {
  const auto isNameChar = [](Char c) {
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z')) ||
           (c >= Char('0') && c <= Char('9')) || c == Char('-') || c == Char('_') || c == Char('.');
  };
  const size_t colon = line.find(Char(':'));
  return colon != 0 && colon != line.npos && std::all_of(line.begin(), line.begin() + colon, isNameChar);
}

// Whether a mail header's name, "Content-..." or "MIME-Version" in any case, marks the
// headers of a mail's part.
template <class Char>
bool IsMimeHeaderName(std::basic_string_view<Char> name) {
  return kept_headers_detail::StartsWithAsciiNoCase(name, "CONTENT-") ||
         (name.size() == 12 && kept_headers_detail::StartsWithAsciiNoCase(name, "MIME-VERSION"));
}

// Whether a header's name is a key of an OFX 1 header ("OFXHEADER", "CHARSET"), in any case:
// such a line starts the statement's own header, which may hold lines of other names.
template <class Char>
bool IsOfxHeaderKey(std::basic_string_view<Char> name) {
  constexpr std::string_view keys[] = {"OFXHEADER", "DATA",        "VERSION",    "SECURITY",  "ENCODING",
                                       "CHARSET",   "COMPRESSION", "OLDFILEUID", "NEWFILEUID"};
  return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view key) {
    return name.size() == key.size() && kept_headers_detail::StartsWithAsciiNoCase(name, key);
  });
}

}  // namespace platform
