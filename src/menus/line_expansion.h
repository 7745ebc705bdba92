// Filling the tokens of one template line with the fields of one area, each
// token replaced by a text of exactly its own length so the columns stay put.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "areas/area_record.h"
#include "menus/menu_template.h"

namespace varno {

// The six field values of an area in token-pair order: name, tag, description,
// group, renum-max and renum-days (the figures in decimal).
using TokenValues = std::array<std::string, kTokenPairCount>;
// The same values where they lie (in a record, or in a list being read).
using TokenViews = std::array<std::string_view, kTokenPairCount>;
TokenViews viewsOf(const TokenValues& values);

TokenValues tokenValuesOf(const AreaRecord& area);

// A line filled pass after pass, one area per pass, until it holds no token.
// A value may itself hold a token, which a later pass fills like template text;
// the expander keeps the leftmost token of every letter and, after each
// replacement, looks again only at the words the replacement touched, so a line
// of many tokens costs no more than its length per area.
class LineExpander {
 public:
  void reset(std::string_view line);
  // Back to the line given to reset() before, without looking for its tokens again.
  void restart();
  bool hasToken() const;
  // One pass: the leftmost token of each letter of one kind (alternate when the
  // line holds an alternate token, normal otherwise) gets the area's value.
  void pass(const TokenViews& values);
  void pass(const TokenValues& values) { pass(viewsOf(values)); }
  const std::string& line() const { return line_; }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  // The leftmost token of a letter: its "%", the end of its word, the start of its word.
  struct Token {
    std::size_t percent = kNone;
    std::size_t end = 0;
    std::size_t wordStart = 0;
  };
  using Tokens = std::array<Token, kTokenPairs.size()>;
  using Positions = std::array<std::size_t, kTokenPairs.size()>;

  static Token tokenOf(const TokenWord& word) { return {word.percent, word.end, word.start}; }
  Token firstTokenFrom(std::size_t from, std::uint16_t bit) const;
  void replaced(std::size_t wordStart, std::size_t tokenStart, std::size_t wordEnd);
  void lookOn(std::size_t letter, std::size_t from);

  std::string line_;
  Tokens next_{};          // the leftmost token of each letter (percent kNone: none)
  Positions cleanFrom_{};  // no token of the letter starts at or after this
  std::string original_;
  Tokens originalNext_{};
  Positions originalCleanFrom_{};
};

// One pass over `line`, as LineExpander::pass.
void expandLinePass(const AreaRecord& area, std::string& line);
void expandLinePass(const TokenValues& values, std::string& line);

// The value fitted into the token text: the "%" and the first occurrence of the
// letter take the first two characters, each dash after position 1 the next one;
// every other character of the token stays.
std::string formatTokenField(std::string_view token, std::string_view value, char letter);
// The same, in place: `token` is the token's text within a line.
void fillTokenField(std::span<char> token, std::string_view value, char letter);

}  // namespace varno
