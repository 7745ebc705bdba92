#include "menus/menu_template.h"

#include <array>
#include <memory>

#include "platform/dos_path.h"
#include "platform/line_reader.h"
#include "platform/run_error.h"

namespace varno {

namespace {

constexpr int kTemplateErrorStatus = 1;

[[noreturn]] void notOpened(const std::string& name) {
  throw RunError(kTemplateErrorStatus, ".BBS template file '" + name + "'not opened! ", MessageStream::Err);
}

// The patterns as the template dialect writes them; "\t" is a tab character.
const Regex& anyTokenPattern() {
  static const Regex pattern(toPcrePattern("%[^ \t]*[n!i@T$g^s{d}]"));
  return pattern;
}

const Regex& alternatePattern() {
  static const Regex pattern(toPcrePattern("%[^ \t]*[!@$^{}]"));
  return pattern;
}

std::string letterPatternText(char letter) {
  std::string text = "%[^ \t]*";
  text += letter;
  text += "[^ \t]*";
  return text;
}

// One compiled pattern per token letter, in the order of kTokenPairs.
const Regex& letterPattern(std::size_t index) {
  static const auto patterns = [] {
    std::array<std::unique_ptr<Regex>, kTokenPairs.size()> compiled;
    for (std::size_t i = 0; i < kTokenPairs.size(); ++i) {
      compiled[i] = std::make_unique<Regex>(toPcrePattern(letterPatternText(kTokenPairs[i])));
    }
    return compiled;
  }();
  return *patterns[index];
}

}  // namespace

std::string toPcrePattern(std::string_view pattern) {
  std::string text;
  bool inSet = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (inSet) {
      // "]" right after "[" or "[^" would be a member; the patterns have none.
      if (c == ']') inSet = false;
      if (c == '$' || c == '{' || c == '}') text += '\\';
    } else {
      if (c == '[') inSet = true;
      if (c == '$' || c == '^' || c == '{' || c == '}') text += '\\';
    }
    text += c;
  }
  return text;
}

MenuTemplate readMenuTemplate(const std::string& name) {
  LineReader reader;
  if (!reader.open(resolveDosPath(name))) notOpened(name);
  MenuTemplate menuTemplate;
  bool tokenSeen = false;
  std::string line;
  while (reader.next(line)) {
    if (line.find('%') != std::string::npos) {
      menuTemplate.body.push_back(line);
      tokenSeen = true;
    } else {
      (tokenSeen ? menuTemplate.footer : menuTemplate.header).push_back(line);
    }
  }
  // A template read only in part (a folder, a bad disk) must not become a menu.
  if (reader.failed()) notOpened(name);
  if (!tokenSeen) {
    throw RunError(kTemplateErrorStatus, "template file '" + name + "' contains no tokens! ", MessageStream::Err);
  }
  return menuTemplate;
}

bool containsToken(std::string_view line) { return anyTokenPattern().foundIn(line); }

bool hasAlternateToken(std::string_view line) { return alternatePattern().foundIn(line); }

std::optional<RegexMatch> findLetterToken(std::string_view line, char letter) {
  const auto position = kTokenPairs.find(letter);
  if (position == std::string_view::npos) return std::nullopt;
  return letterPattern(position).search(line);
}

}  // namespace varno
