#include "menus/line_expansion.h"

#include <algorithm>
#include <cstring>

namespace varno {

TokenValues tokenValuesOf(const AreaRecord& area) {
  return {area.name(), area.tag(), area.description(), area.group(), std::to_string(area.renumMax()),
          std::to_string(area.renumDays())};
}

TokenViews viewsOf(const TokenValues& values) {
  TokenViews views;
  for (std::size_t i = 0; i < values.size(); ++i) views[i] = values[i];
  return views;
}

void LineExpander::reset(std::string_view line) {
  line_.assign(line);
  next_.fill(Token{});
  cleanFrom_.fill(0);
  for (TokenWord word = wordAt(line_, 0); word.start < line_.size(); word = wordAt(line_, word.end)) {
    for (std::size_t letter = 0; letter < next_.size(); ++letter) {
      if (((word.letters >> letter) & 1) == 0) continue;
      if (next_[letter].percent == kNone) next_[letter] = tokenOf(word);
      cleanFrom_[letter] = word.end;
    }
  }
  original_ = line_;
  originalNext_ = next_;
  originalCleanFrom_ = cleanFrom_;
}

void LineExpander::restart() {
  line_.assign(original_);
  next_ = originalNext_;
  cleanFrom_ = originalCleanFrom_;
}

bool LineExpander::hasToken() const {
  return std::any_of(next_.begin(), next_.end(), [](const Token& token) { return token.percent != kNone; });
}

LineExpander::Token LineExpander::firstTokenFrom(std::size_t from, std::uint16_t bit) const {
  for (TokenWord word = wordAt(line_, from); word.start < line_.size(); word = wordAt(line_, word.end)) {
    if ((word.letters & bit) != 0) return tokenOf(word);
  }
  return Token{};
}

// The words in [wordStart, wordEnd) have changed from tokenStart on; every other
// word is as it was. A letter whose leftmost token lies before them keeps it; any
// other letter takes its first token among them, or else keeps one that lies
// after them, or else (its token was among them and is gone) looks on from their
// end, unless cleanFrom_ says that no token of it lies there.
void LineExpander::replaced(std::size_t wordStart, std::size_t tokenStart, std::size_t wordEnd) {
  // Only a "%" starts a token, and the words hold none before tokenStart.
  if (std::memchr(line_.data() + tokenStart, '%', wordEnd - tokenStart) == nullptr) {
    // The usual case, a value without "%": the words hold no token now, so only
    // a letter whose token was among them looks on.
    for (std::size_t letter = 0; letter < next_.size(); ++letter) {
      Token& next = next_[letter];
      if (next.percent != kNone && next.percent >= wordStart && next.percent < wordEnd) lookOn(letter, wordEnd);
    }
    return;
  }
  Tokens inRegion{};
  for (TokenWord word = wordAt(line_, wordStart); word.start < wordEnd; word = wordAt(line_, word.end)) {
    for (std::size_t letter = 0; letter < inRegion.size(); ++letter) {
      if ((word.letters >> letter) & 1 && inRegion[letter].percent == kNone) inRegion[letter] = tokenOf(word);
    }
  }
  for (std::size_t letter = 0; letter < next_.size(); ++letter) {
    Token& next = next_[letter];
    const bool found = inRegion[letter].percent != kNone;
    if (found) cleanFrom_[letter] = std::max(cleanFrom_[letter], wordEnd);
    if (next.percent != kNone && next.percent < wordStart) continue;
    if (found) {
      next = inRegion[letter];
    } else if (next.percent != kNone && next.percent < wordEnd) {
      lookOn(letter, wordEnd);
    }
  }
}

// The letter's token is gone: its next one is the first from `from` on, if
// cleanFrom_ allows one there.
void LineExpander::lookOn(std::size_t letter, std::size_t from) {
  Token& next = next_[letter];
  next = cleanFrom_[letter] <= from ? Token{} : firstTokenFrom(from, static_cast<std::uint16_t>(1u << letter));
  if (next.percent == kNone) cleanFrom_[letter] = std::min(cleanFrom_[letter], from);
}

void LineExpander::pass(const TokenViews& values) {
  std::size_t alternate = 0;
  for (std::size_t letter = 1; letter < next_.size(); letter += 2) {
    if (next_[letter].percent != kNone) alternate = 1;
  }
  for (std::size_t pair = 0; pair < kTokenPairCount; ++pair) {
    const std::size_t letter = pair * 2 + alternate;
    const Token token = next_[letter];
    if (token.percent == kNone) continue;
    fillTokenField(std::span<char>(line_.data() + token.percent, token.end - token.percent), values[pair],
                   kTokenPairs[letter]);
    replaced(token.wordStart, token.percent, token.end);
  }
}

void expandLinePass(const AreaRecord& area, std::string& line) { expandLinePass(tokenValuesOf(area), line); }

void expandLinePass(const TokenValues& values, std::string& line) {
  LineExpander expander;
  expander.reset(line);
  expander.pass(values);
  line = expander.line();
}

std::string formatTokenField(std::string_view token, std::string_view value, char letter) {
  std::string result(token);
  fillTokenField(result, value, letter);
  return result;
}

// The value is used as if cut or padded with blanks to the number of dashes
// plus four characters (the "%", the letter, the dashes, and one to spare).
void fillTokenField(std::span<char> token, std::string_view value, char letter) {
  if (token.empty()) return;
  const auto fitted = [&value](std::size_t i) { return i < value.size() ? value[i] : ' '; };
  const auto letterAt = std::find(token.begin(), token.end(), letter);
  // Dashes are read before anything is written: the value may itself hold dashes.
  std::size_t next = 2;
  for (std::size_t i = 2; i < token.size(); ++i) {
    if (token[i] == '-') token[i] = fitted(next++);
  }
  token[0] = fitted(0);
  if (letterAt != token.end()) *letterAt = fitted(1);
}

}  // namespace varno
