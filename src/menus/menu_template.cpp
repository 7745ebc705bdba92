/*
 * Reads a menu template into header, body and footer lines, and finds tokens in lines by looking
 * up each byte in a table built at compile time. wordAt walks the words between blanks or tabs and
 * gathers the token letter bits that follow a word's first "%". firstTokenOf tries words left to
 * right against a mask, and the three public tests differ only in the mask they pass.
 * readMenuTemplate writes a console message and throws RunError when the file cannot be opened,
 * fails part way, or has no "%" line.
 */
#include "menus/menu_template.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/line_reader.h"
#include "platform/run_error.h"

namespace varno {

namespace {

constexpr int kTemplateErrorStatus = 1;

[[noreturn]] void notOpened(const std::string& name) {
  // Thrown both when the file cannot be opened and when reading stops part way.
  throw RunError(kTemplateErrorStatus, ".BBS template file '" + name + "'not opened! ", MessageStream::Err);
}

// The words of the line whose letters meet the mask, the first one found.
std::optional<TokenSpan> firstTokenOf(std::string_view line, std::uint16_t mask) {
  for (TokenWord word = wordAt(line, 0); word.start < line.size(); word = wordAt(line, word.end)) {
    // The span starts at the "%", not at the word start: for "ab%n--" at 0 it is start 2, length
    // 4.
    if ((word.letters & mask) != 0) return TokenSpan{word.percent, word.end - word.percent};
  }
  return std::nullopt;
}

}  // namespace

namespace {

// Per byte: the bit of a token letter, kSeparator for a blank or tab, kPercent for "%".
constexpr std::uint16_t kSeparator = 0x1000;
constexpr std::uint16_t kPercent = 0x2000;
constexpr auto kByteClass = [] {
  std::array<std::uint16_t, 256> table{};
  // Letter i gets bit 1 << i, so the twelve letters fill 0xFFF, below kSeparator and kPercent.
  // Alternate letters sit at odd indices, matching kAlternateLetters.
  for (std::size_t i = 0; i < kTokenPairs.size(); ++i) {
    table[static_cast<unsigned char>(kTokenPairs[i])] = static_cast<std::uint16_t>(1u << i);
  }
  table[' '] = table['\t'] = kSeparator;
  table['%'] = kPercent;
  return table;
}();

std::uint16_t classOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }

}  // namespace

std::uint16_t tokenLetterBit(char letter) { return classOf(letter) & 0xFFF; }

TokenWord wordAt(std::string_view line, std::size_t from) {
  TokenWord word;
  const std::size_t size = line.size();
  std::size_t at = from;
  while (at < size && classOf(line[at]) == kSeparator) ++at;
  word.start = at;
  for (; at < size; ++at) {
    const std::uint16_t type = classOf(line[at]);
    if (type == kSeparator) break;
    // Letters before the first "%" count for nothing; a later "%" adds no bits, since kPercent &
    // 0xFFF is 0.
    if (word.percent == std::string_view::npos) {
      if (type == kPercent) word.percent = at;
    } else {
      word.letters |= type & 0xFFF;
    }
  }
  word.end = at;
  return word;
}

bool containsToken(std::string_view line) { return firstTokenOf(line, 0xFFF).has_value(); }

bool hasAlternateToken(std::string_view line) { return firstTokenOf(line, kAlternateLetters).has_value(); }

std::optional<TokenSpan> findLetterToken(std::string_view line, char letter) {
  const std::uint16_t bit = tokenLetterBit(letter);
  if (bit == 0) return std::nullopt;
  return firstTokenOf(line, bit);
}

MenuTemplate readMenuTemplate(Console& console, const std::string& name, std::string_view askedAt) {
  LineReader reader;
  if (!reader.open(resolveDosPath(name))) {
    console.errOwnLine(std::string(askedAt) + ": the menu template " + name + " cannot be opened: " + std::strerror(errno));
    notOpened(name);
  }
  MenuTemplate menuTemplate;
  bool tokenSeen = false;
  std::string line;
  std::int64_t linesRead = 0;
  while (reader.next(line)) {
    ++linesRead;
    // Any "%" makes a body line, even with no token letter. Lines without "%" after the first body
    // line go to the footer, even between body lines.
    if (line.find('%') != std::string::npos) {
      menuTemplate.body.push_back(line);
      tokenSeen = true;
    } else {
      (tokenSeen ? menuTemplate.footer : menuTemplate.header).push_back(line);
    }
  }
  // A template read only in part (a folder, a bad disk) must not become a menu.
  if (reader.failed()) {
    // linesRead + 1 names the line that could not be read.
    console.errOwnLine(name + ":" + std::to_string(linesRead + 1) + ": cannot be read from this line on: " +
                       std::strerror(errno));
    notOpened(name);
  }
  if (!tokenSeen) {
    console.errOwnLine(name + ": no line of the menu template holds a '%'");
    throw RunError(kTemplateErrorStatus, "template file '" + name + "' contains no tokens! ", MessageStream::Err);
  }
  return menuTemplate;
}

}  // namespace varno
