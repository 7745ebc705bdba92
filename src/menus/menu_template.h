// The menu template: lines before the first "%" line (header), every line with a
// "%" (body) and the other lines after the first "%" line (footer), and the
// tokens, such as %n---, that body lines hold.
//
// A token is the text from a "%" to the next blank, tab or line end in which a
// token letter follows the "%". Within a word only its first "%" can start one:
// any letter after a later "%" also comes after the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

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
MenuTemplate readMenuTemplate(Console& console, const std::string& name, std::string_view askedAt);

struct TokenSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// One word of a line and the token letters that follow its first "%" (bit i for
// kTokenPairs[i]; none when the word has no "%").
struct TokenWord {
  std::size_t start = 0;
  std::size_t end = 0;  // the blank, tab or line end after it
  std::size_t percent = std::string_view::npos;
  std::uint16_t letters = 0;
};

// The first word that starts at or after `from`; its start is the line's size
// when there is none.
TokenWord wordAt(std::string_view line, std::size_t from);
// The bit of a token letter in TokenWord::letters; 0 for any other character.
std::uint16_t tokenLetterBit(char letter);
inline constexpr std::uint16_t kAlternateLetters = 0b101010101010;

// Whether some "%" is followed, before the next blank or tab, by a token letter.
bool containsToken(std::string_view line);
// The same for the alternate letters only.
bool hasAlternateToken(std::string_view line);
// The leftmost token of the letter: from its "%" to the next blank, tab or line
// end. Nothing for a character that is not a token letter.
std::optional<TokenSpan> findLetterToken(std::string_view line, char letter);

}  // namespace varno
