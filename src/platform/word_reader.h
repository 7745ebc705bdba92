// Splits a text into words at blanks, tabs and line feeds. Every reader of
// configuration and list files uses it, so they all agree on what a word is.
#pragma once

#include <string_view>

namespace varno {

class WordReader {
 public:
  explicit WordReader(std::string_view text) : text_(text) {}

  // The next word, or the empty string (again and again) when none is left.
  std::string_view next();

  // Where the reader stands: the text not yet read.
  std::string_view rest() const { return text_.substr(position_); }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

bool isWordSeparator(char c);

// The first word of a text, as a fresh WordReader would return it.
std::string_view firstWord(std::string_view text);

}  // namespace varno
