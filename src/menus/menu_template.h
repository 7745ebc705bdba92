// The menu template: lines before the first "%" line (header), every line with a
// "%" (body) and the other lines after the first "%" line (footer), plus the
// token patterns that find place holders such as %n--- in a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regex.h"

namespace varno {

struct MenuTemplate {
  std::vector<std::string> header;
  std::vector<std::string> body;
  std::vector<std::string> footer;
};

// Normal and alternate letter of each field, pair by pair: name, tag,
// description, group, renum-max, renum-days.
inline constexpr std::string_view kTokenPairs = "n!T$i@g^s{d}";
inline constexpr std::size_t kTokenPairCount = kTokenPairs.size() / 2;

// Reads the template (the name as given, for messages; the file is looked up as
// a DOS name). A template that cannot be read, or holds no "%", ends the run.
MenuTemplate readMenuTemplate(const std::string& name);

// Whether some "%" is followed, before the next blank or tab, by a token letter.
bool containsToken(std::string_view line);
// The same for the alternate letters only.
bool hasAlternateToken(std::string_view line);
// The leftmost token of the letter: from its "%" to the next blank, tab or line
// end. Nothing for a character that is not a token letter.
std::optional<RegexMatch> findLetterToken(std::string_view line, char letter);

// A pattern in the template dialect as PCRE2 text: "$", "{" and "}" are plain
// characters there, and so is "^" outside brackets.
std::string toPcrePattern(std::string_view pattern);

}  // namespace varno
