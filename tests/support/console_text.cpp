/*
 * Removes progress-meter output from captured console text in two passes: first the blankings
 * written by finish, then every tick from its opening spinner to its closing spinner and blanks,
 * and any backspace left.
 */
#include "support/console_text.h"

#include <string_view>

namespace varno::testing {

namespace {

std::size_t runOf(const std::string& text, std::size_t at, char c) {
  std::size_t end = at;
  while (end < text.size() && text[end] == c) ++end;
  return end - at;
}

bool isSpinner(char c) { return c == '|' || c == '/' || c == '-'; }

// " [c]" at `at`, c a spinner character.
bool spinnerAt(const std::string& text, std::size_t at) {
  return at + 4 <= text.size() && text.compare(at, 2, " [") == 0 && isSpinner(text[at + 2]) && text[at + 3] == ']';
}

// Removes the blanking of finish(): k backspaces, k blanks, k backspaces.
std::string withoutBlankings(const std::string& text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\b') {
      const std::size_t back = runOf(text, i, '\b');
      const std::size_t blanks = runOf(text, i + back, ' ');
      const std::size_t again = runOf(text, i + back + blanks, '\b');
      // Only equal runs of backspaces, blanks and backspaces count as a blanking; any other
      // backspace is left for the second pass.
      if (back == blanks && blanks == again) {
        i += back + blanks + again;
        continue;
      }
    }
    kept += text[i++];
  }
  return kept;
}

// Removes every " [c]" ... " [c]       " progress text and every backspace.
std::string withoutTicks(const std::string& text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\b') {
      ++i;
      continue;
    }
    if (spinnerAt(text, i)) {
      // Looks on the same line for a closing spinner followed by seven blanks; 11 is the four
      // characters of " [c]" plus those blanks. If none is found, the opening " [" is kept as
      // ordinary text.
      for (std::size_t j = i + 4; j + 11 <= text.size() && text[j] != '\n'; ++j) {
        if (spinnerAt(text, j) && text.compare(j + 4, 7, "       ") == 0) {
          i = j + 11;
          goto next;
        }
      }
    }
    kept += text[i++];
  next:;
  }
  return kept;
}

}  // namespace

// Blankings go first because the tick pass drops every backspace and would leave their runs of
// blanks behind.
std::string withoutProgressText(const std::string& console) { return withoutTicks(withoutBlankings(console)); }

}  // namespace varno::testing
