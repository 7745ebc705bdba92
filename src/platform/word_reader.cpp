#include "platform/word_reader.h"

namespace varno {

bool isWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view WordReader::next() {
  while (position_ < text_.size() && isWordSeparator(text_[position_])) ++position_;
  const std::size_t start = position_;
  while (position_ < text_.size() && !isWordSeparator(text_[position_])) ++position_;
  return text_.substr(start, position_ - start);
}

std::string_view firstWord(std::string_view text) { return WordReader(text).next(); }

}  // namespace varno
