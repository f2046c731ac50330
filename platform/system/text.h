// Small operations on 8-bit text. Case is ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marquent {

// printf into a string of whatever length it needs.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// Without the blanks, tabs and line ends at either end.
std::string_view Trim(std::string_view text);

// Every piece between separators, empty ones too. The views point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The trimmed, non-empty items between any of the separators.
std::vector<std::string> SplitList(std::string_view text, std::string_view separators = ",");

std::string Join(std::span<const std::string> items, std::string_view separator);

// The whole text as a number, with an optional minus sign; nothing if it is anything else.
std::optional<std::int64_t> ParseInteger(std::string_view text, int base = 10);

// The decimal number that the text begins with, after blanks; 0 if none. Saturates at 32 bits.
std::int32_t LeadingInteger(std::string_view text);

// The text in a record's field: up to its NUL, or the whole field if it has none.
std::string_view TextOf(std::span<const char> field);

// Fills a record's field with the text and NULs. Returns false if the text had to be cut.
bool CopyText(std::span<char> field, std::string_view text);

// Two lower-case hexadecimal digits a byte: HexText(mac, ":") is "02:00:00:aa:bb:cc".
std::string HexText(std::span<const std::uint8_t> bytes, std::string_view separator = "");

// The bytes of pairs of hexadecimal digits, which colons, dashes or blanks may separate.
std::optional<std::vector<std::uint8_t>> ParseHex(std::string_view text);

// Makes text from a device safe to print in one cell: \t, \n, \r, \\ and \xNN.
std::string EscapeControls(std::string_view text);

}  // namespace marquent
