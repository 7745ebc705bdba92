// Small string helpers shared by every subsystem. Only blanks (code 32) count as
// trimmable: tabs are text in the files we read and must survive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varno {

std::string_view trimBlanks(std::string_view text);

// ASCII only: bytes 128-255 of DOS code pages stay as they are.
std::string toUpperAscii(std::string_view text);
char toUpperAscii(char c);
bool equalsIgnoringCaseAscii(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, given in upper case, letter case aside.
bool startsWithUpperAscii(std::string_view text, std::string_view prefix);

// Removes the first occurrence of `what` from `text`; an empty `what` removes nothing.
void eraseFirst(std::string& text, std::string_view what);

// Replaces the first occurrence of `what`; returns whether there was one.
bool replaceFirst(std::string& text, std::string_view what, std::string_view with);

// Replaces every occurrence, scanning left to right and resuming after each inserted
// value, so an inserted value is never rescanned for `what`.
void replaceAll(std::string& text, std::string_view what, std::string_view with);

// The characters after the first `count`, or nothing when the text is shorter.
std::string_view textAfter(std::string_view text, std::size_t count);

// Decimal like C's atoi: leading blanks skipped, optional sign, stops at the first
// non-digit, no digits gives 0. Saturates instead of overflowing.
std::int64_t leadingInteger(std::string_view text);

}  // namespace varno
