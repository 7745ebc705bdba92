// Compiles a byte pattern once with PCRE2's 8-bit library, chosen by the define before the
// include, adds JIT code when the library can make it, and keeps one match-data block sized from
// the pattern that every search reuses; search returns only the whole match's offset and length.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/regex.h"

#include <pcre2.h>

#include <cstdio>
#include <cstdlib>

namespace varno {

Regex::Regex(std::string_view pattern) {
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0, &errorCode, &errorOffset,
                        nullptr);
  if (code_ == nullptr) {
    std::fprintf(stderr, "internal error: bad pattern '%.*s'\n", static_cast<int>(pattern.size()), pattern.data());
    std::abort();
  }
  // Without JIT support the interpreter runs the same pattern.
  jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
  matchData_ = pcre2_match_data_create_from_pattern(code_, nullptr);
}

Regex::~Regex() {
  pcre2_match_data_free(matchData_);
  pcre2_code_free(code_);
}

std::optional<RegexMatch> Regex::search(std::string_view subject) const {
  // A null data pointer, as in a default-made empty view, is replaced by an empty literal so the
  // library always receives a valid pointer.
  const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data() ? subject.data() : "");
  const int result = jit_ ? pcre2_jit_match(code_, text, subject.size(), 0, 0, matchData_, nullptr)
                          : pcre2_match(code_, text, subject.size(), 0, 0, matchData_, nullptr);
  // Any negative result counts as no match, whether nothing matched or the match failed.
  if (result < 0) return std::nullopt;
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(matchData_);
  return RegexMatch{offsets[0], offsets[1] - offsets[0]};
}

std::string regexLibraryVersion() {
  char version[64] = {};
  pcre2_config(PCRE2_CONFIG_VERSION, version);
  return std::string("PCRE2 ") + version;
}

}  // namespace varno
