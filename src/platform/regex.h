// A compiled regular expression (PCRE2, bytes, no UTF), searched with its JIT
// code where the machine has it. For the program's own fixed patterns: compile
// them once and reuse them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace varno {

struct RegexMatch {
  std::size_t start = 0;
  std::size_t length = 0;
};

class Regex {
 public:
  // The pattern is PCRE2 syntax; an invalid one is a programming error and aborts.
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // The leftmost match in the subject, if any.
  std::optional<RegexMatch> search(std::string_view subject) const;
  bool foundIn(std::string_view subject) const { return search(subject).has_value(); }

 private:
  pcre2_real_code_8* code_ = nullptr;
  pcre2_real_match_data_8* matchData_ = nullptr;
  bool jit_ = false;
};

// "PCRE2 " and the version of the library the program runs with, for --version.
std::string regexLibraryVersion();

}  // namespace varno
