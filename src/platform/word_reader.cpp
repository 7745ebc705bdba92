#include "platform/word_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varno {

namespace {

// The first byte from `at` on that is a separator (or, with `separator` false,
// that is not one); `end` when there is none. Configuration lines are mostly
// words padded with runs of blanks: sixteen bytes are looked at at once where
// the machine allows.
[[gnu::always_inline]] inline const char* firstWhere(const char* at, const char* end, bool separator) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const int flip = separator ? 0 : 0xFFFF;
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i isSeparator = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, tab)),
                                             _mm_cmpeq_epi8(bytes, lineFeed));
    const int found = _mm_movemask_epi8(isSeparator) ^ flip;
    if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
  }
#endif
  while (at != end && isWordSeparator(*at) != separator) ++at;
  return at;
}

}  // namespace

bool isWordSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view WordReader::next() {
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* const start = firstWhere(begin + position_, end, false);
  const char* const stop = firstWhere(start, end, true);
  position_ = static_cast<std::size_t>(stop - begin);
  return std::string_view(start, static_cast<std::size_t>(stop - start));
}

std::string_view firstWord(std::string_view text) { return WordReader(text).next(); }

}  // namespace varno
