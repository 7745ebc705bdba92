// How the new content of an output differs from the old one, line by line: the
// counts a dry run reports and the unified diff --diff prints. A line is
// compared with its line end, so a file that only changes CR LF to LF changes
// every line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varno {

struct OutputChange {
  bool existed = false;     // there was a file before
  std::int64_t added = 0;   // lines of the new content outside the longest common subsequence
  std::int64_t deleted = 0; // lines of the old content outside it
  std::string unifiedDiff;  // only when asked for, and only for a new or changed file

  bool changed() const { return !existed || added != 0 || deleted != 0; }
};

// `oldContent` is empty when there was no file; `name` heads the diff.
OutputChange compareContents(std::optional<std::string_view> oldContent, std::string_view newContent,
                             std::string_view name, bool withDiff);

// "unchanged", "new file" or "would change: +A -D lines".
std::string describeChange(const OutputChange& change);

// The version of the diff library, for --version.
std::string diffLibraryVersion();

}  // namespace varno
