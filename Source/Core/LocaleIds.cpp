/*
 * Maps a numeric locale identifier to a culture name such as "en-US" by binary search over a
 * constant table of identifier/name pairs. Lookup needs the table to be sorted by identifier in
 * ascending order, because std::lower_bound relies on that order. An identifier that the table
 * does not hold gives an empty string, never an exception. Names are stored as null-terminated
 * literals and copied into a new string on each successful lookup.
 */
#include "Source/Core/LocaleIds.h"

#include <algorithm>
#include <iterator>

namespace vv {

namespace {

// One row of the lookup table: a 16-bit identifier and the literal culture name it maps to.
struct TLcidName {
  // The sort key; std::lower_bound requires the rows to be in ascending order of this field, with
  // no gaps in that ordering.
  std::uint16_t Lcid;
  // Points at a string literal with static lifetime, so the table never owns or frees it.
  const char16_t* Name;
};

// Sorted by identifier.
constexpr TLcidName kLocales[] = {
    {0x0401, u"ar-SA"}, {0x0402, u"bg-BG"}, {0x0403, u"ca-ES"}, {0x0404, u"zh-TW"}, {0x0405, u"cs-CZ"},
    {0x0406, u"da-DK"}, {0x0407, u"de-DE"}, {0x0408, u"el-GR"}, {0x0409, u"en-US"}, {0x040A, u"es-ES"},
    {0x040B, u"fi-FI"}, {0x040C, u"fr-FR"}, {0x040D, u"he-IL"}, {0x040E, u"hu-HU"}, {0x040F, u"is-IS"},
    {0x0410, u"it-IT"}, {0x0411, u"ja-JP"}, {0x0412, u"ko-KR"}, {0x0413, u"nl-NL"}, {0x0414, u"nb-NO"},
    {0x0415, u"pl-PL"}, {0x0416, u"pt-BR"}, {0x0417, u"rm-CH"}, {0x0418, u"ro-RO"}, {0x0419, u"ru-RU"},
    {0x041A, u"hr-HR"}, {0x041B, u"sk-SK"}, {0x041C, u"sq-AL"}, {0x041D, u"sv-SE"}, {0x041E, u"th-TH"},
    {0x041F, u"tr-TR"}, {0x0420, u"ur-PK"}, {0x0421, u"id-ID"}, {0x0422, u"uk-UA"}, {0x0423, u"be-BY"},
    {0x0424, u"sl-SI"}, {0x0425, u"et-EE"}, {0x0426, u"lv-LV"}, {0x0427, u"lt-LT"},
    {0x0428, u"tg-Cyrl-TJ"}, {0x0429, u"fa-IR"}, {0x042A, u"vi-VN"}, {0x042B, u"hy-AM"},
    {0x042C, u"az-Latn-AZ"}, {0x042D, u"eu-ES"}, {0x042E, u"hsb-DE"}, {0x042F, u"mk-MK"},
    {0x0432, u"tn-ZA"}, {0x0434, u"xh-ZA"}, {0x0435, u"zu-ZA"}, {0x0436, u"af-ZA"}, {0x0437, u"ka-GE"},
    {0x0438, u"fo-FO"}, {0x0439, u"hi-IN"}, {0x043A, u"mt-MT"}, {0x043B, u"se-NO"}, {0x043E, u"ms-MY"},
    {0x043F, u"kk-KZ"}, {0x0440, u"ky-KG"}, {0x0441, u"sw-KE"}, {0x0442, u"tk-TM"},
    {0x0443, u"uz-Latn-UZ"}, {0x0444, u"tt-RU"}, {0x0445, u"bn-IN"}, {0x0446, u"pa-IN"},
    {0x0447, u"gu-IN"}, {0x0448, u"or-IN"}, {0x0449, u"ta-IN"}, {0x044A, u"te-IN"}, {0x044B, u"kn-IN"},
    {0x044C, u"ml-IN"}, {0x044D, u"as-IN"}, {0x044E, u"mr-IN"}, {0x044F, u"sa-IN"}, {0x0450, u"mn-MN"},
    {0x0451, u"bo-CN"}, {0x0452, u"cy-GB"}, {0x0453, u"km-KH"}, {0x0454, u"lo-LA"}, {0x0456, u"gl-ES"},
    {0x0457, u"kok-IN"}, {0x045A, u"syr-SY"}, {0x045B, u"si-LK"}, {0x045D, u"iu-Cans-CA"},
    {0x045E, u"am-ET"}, {0x0461, u"ne-NP"}, {0x0462, u"fy-NL"}, {0x0463, u"ps-AF"},
    {0x0464, u"fil-PH"}, {0x0465, u"dv-MV"}, {0x0468, u"ha-Latn-NG"}, {0x046A, u"yo-NG"},
    {0x046B, u"quz-BO"}, {0x046C, u"nso-ZA"}, {0x046D, u"ba-RU"}, {0x046E, u"lb-LU"},
    {0x046F, u"kl-GL"}, {0x0470, u"ig-NG"}, {0x0478, u"ii-CN"}, {0x047A, u"arn-CL"},
    {0x047C, u"moh-CA"}, {0x047E, u"br-FR"}, {0x0480, u"ug-CN"}, {0x0481, u"mi-NZ"},
    {0x0482, u"oc-FR"}, {0x0483, u"co-FR"}, {0x0484, u"gsw-FR"}, {0x0485, u"sah-RU"},
    {0x0486, u"quc-Latn-GT"}, {0x0487, u"rw-RW"}, {0x0488, u"wo-SN"}, {0x048C, u"prs-AF"},
    {0x0801, u"ar-IQ"}, {0x0804, u"zh-CN"}, {0x0807, u"de-CH"}, {0x0809, u"en-GB"}, {0x080A, u"es-MX"},
    {0x080C, u"fr-BE"}, {0x0810, u"it-CH"}, {0x0813, u"nl-BE"}, {0x0814, u"nn-NO"}, {0x0816, u"pt-PT"},
    {0x081A, u"sr-Latn-CS"}, {0x081D, u"sv-FI"}, {0x082C, u"az-Cyrl-AZ"}, {0x083C, u"ga-IE"},
    {0x083E, u"ms-BN"}, {0x0843, u"uz-Cyrl-UZ"}, {0x0845, u"bn-BD"}, {0x0850, u"mn-Mong-CN"},
    {0x085F, u"tzm-Latn-DZ"}, {0x086B, u"quz-EC"}, {0x0C01, u"ar-EG"}, {0x0C04, u"zh-HK"},
    {0x0C07, u"de-AT"}, {0x0C09, u"en-AU"}, {0x0C0A, u"es-ES"}, {0x0C0C, u"fr-CA"},
    {0x0C1A, u"sr-Cyrl-CS"}, {0x0C6B, u"quz-PE"}, {0x1001, u"ar-LY"}, {0x1004, u"zh-SG"},
    {0x1007, u"de-LU"}, {0x1009, u"en-CA"}, {0x100A, u"es-GT"}, {0x100C, u"fr-CH"}, {0x101A, u"hr-BA"},
    {0x1401, u"ar-DZ"}, {0x1404, u"zh-MO"}, {0x1407, u"de-LI"}, {0x1409, u"en-NZ"}, {0x140A, u"es-CR"},
    {0x140C, u"fr-LU"}, {0x141A, u"bs-Latn-BA"}, {0x1801, u"ar-MA"}, {0x1809, u"en-IE"},
    {0x180A, u"es-PA"}, {0x180C, u"fr-MC"}, {0x1C01, u"ar-TN"}, {0x1C09, u"en-ZA"}, {0x1C0A, u"es-DO"},
    {0x2001, u"ar-OM"}, {0x2009, u"en-JM"}, {0x200A, u"es-VE"}, {0x2401, u"ar-YE"},
    {0x2409, u"en-029"}, {0x240A, u"es-CO"}, {0x2801, u"ar-SY"}, {0x2809, u"en-BZ"},
    {0x280A, u"es-PE"}, {0x2C01, u"ar-JO"}, {0x2C09, u"en-TT"}, {0x2C0A, u"es-AR"}, {0x3001, u"ar-LB"},
    {0x3009, u"en-ZW"}, {0x300A, u"es-EC"}, {0x3401, u"ar-KW"}, {0x3409, u"en-PH"}, {0x340A, u"es-CL"},
    {0x3801, u"ar-AE"}, {0x380A, u"es-UY"}, {0x3C01, u"ar-BH"}, {0x3C0A, u"es-PY"}, {0x4001, u"ar-QA"},
    {0x4009, u"en-IN"}, {0x400A, u"es-BO"}, {0x4409, u"en-MY"}, {0x440A, u"es-SV"}, {0x4809, u"en-SG"},
    {0x480A, u"es-HN"}, {0x4C0A, u"es-NI"}, {0x500A, u"es-PR"}, {0x540A, u"es-US"},
};

}  // namespace

// Binary search for the first row whose identifier is not less than lcid, then an exact-match
// check. Example: 0x0409 lands on {0x0409, "en-US"} and returns "en-US"; 0x0430 lands on 0x0432,
// does not match, and gives an empty string; 0x9999 lies past the last row (0x540A) and gives an
// empty string. Rows store 16-bit identifiers, so any lcid above 0xFFFF can never match. Two rows
// may share a name, e.g. 0x040A and 0x0C0A both give "es-ES".
std::u16string GetLocaleNameFromLCID(std::uint32_t lcid) {
  // The comparator takes a table row on the left and the searched identifier on the right, which
  // is the argument order lower_bound uses.
  auto it = std::lower_bound(std::begin(kLocales), std::end(kLocales), lcid,
                             [](const TLcidName& e, std::uint32_t id) { return e.Lcid < id; });
  // Both checks are needed: lower_bound returns the end for an identifier above every row, and
  // returns the next larger row for one that falls between rows.
  if (it == std::end(kLocales) || it->Lcid != lcid) return {};
  // Builds a new std::u16string from the null-terminated literal, so the caller owns the copy.
  return it->Name;
}

}  // namespace vv
