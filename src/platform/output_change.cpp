#include "platform/output_change.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace varno {

namespace {

constexpr std::size_t kContextLines = 3;

// The lines of a text, each with its line end; a last line without one counts.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

using Match = std::pair<std::size_t, std::size_t>;  // old line, new line

// A longest common subsequence of the two line lists, as pairs in rising order.
// The common head and tail are matched directly, and lines found on one side
// only are left out before the library aligns the rest: they can never match,
// and without them a file whose every line changed costs no more than one read.
std::vector<Match> commonLines(const std::vector<std::string_view>& before,
                               const std::vector<std::string_view>& after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t head = 0;
  while (head < shorter && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;

  std::vector<Match> matches;
  for (std::size_t i = 0; i < head; ++i) matches.emplace_back(i, i);

  constexpr std::uint8_t kInBefore = 1;
  constexpr std::uint8_t kInAfter = 2;
  std::unordered_map<std::string_view, std::pair<std::uint32_t, std::uint8_t>> ids;  // line -> id, sides
  const auto idOf = [&ids](std::string_view line, std::uint8_t side) -> std::pair<std::uint32_t, std::uint8_t>& {
    auto [entry, added] = ids.try_emplace(line, static_cast<std::uint32_t>(ids.size()), 0);
    entry->second.second |= side;
    return entry->second;
  };
  for (std::size_t i = head; i < before.size() - tail; ++i) idOf(before[i], kInBefore);
  for (std::size_t i = head; i < after.size() - tail; ++i) idOf(after[i], kInAfter);

  std::vector<std::uint32_t> beforeIds;
  std::vector<std::uint32_t> afterIds;
  std::vector<std::size_t> beforeAt;
  std::vector<std::size_t> afterAt;
  const auto keepShared = [&ids](const std::vector<std::string_view>& lines, std::size_t from, std::size_t to,
                                 std::vector<std::uint32_t>& kept, std::vector<std::size_t>& at) {
    for (std::size_t i = from; i < to; ++i) {
      const auto& [id, sides] = ids.find(lines[i])->second;
      if (sides == (kInBefore | kInAfter)) {
        kept.push_back(id);
        at.push_back(i);
      }
    }
  };
  keepShared(before, head, before.size() - tail, beforeIds, beforeAt);
  keepShared(after, head, after.size() - tail, afterIds, afterAt);
  if (!beforeIds.empty() && !afterIds.empty()) {
    dtl::Diff<std::uint32_t> diff(beforeIds, afterIds);
    diff.compose();
    for (const auto& [id, info] : diff.getSes().getSequence()) {
      if (info.type == dtl::SES_COMMON) {
        matches.emplace_back(beforeAt[static_cast<std::size_t>(info.beforeIdx - 1)],
                             afterAt[static_cast<std::size_t>(info.afterIdx - 1)]);
      }
    }
  }
  for (std::size_t i = tail; i > 0; --i) matches.emplace_back(before.size() - i, after.size() - i);
  return matches;
}

// A run of changed lines: old lines [beforeFrom, beforeTo) became new lines [afterFrom, afterTo).
struct ChangedRun {
  std::size_t beforeFrom, beforeTo, afterFrom, afterTo;
};

std::vector<ChangedRun> changedRuns(const std::vector<Match>& matches, std::size_t beforeCount, std::size_t afterCount) {
  std::vector<ChangedRun> runs;
  std::size_t nextBefore = 0;
  std::size_t nextAfter = 0;
  const auto close = [&](std::size_t beforeMatch, std::size_t afterMatch) {
    if (beforeMatch > nextBefore || afterMatch > nextAfter) runs.push_back({nextBefore, beforeMatch, nextAfter, afterMatch});
    nextBefore = beforeMatch + 1;
    nextAfter = afterMatch + 1;
  };
  for (const auto& [beforeLine, afterLine] : matches) close(beforeLine, afterLine);
  close(beforeCount, afterCount);
  return runs;
}

// "-START,LENGTH" in the unified form: a range of one line shows no length, an
// empty one starts at the line before it.
std::string rangeText(std::size_t from, std::size_t length) {
  if (length == 1) return std::to_string(from + 1);
  return std::to_string(length == 0 ? from : from + 1) + "," + std::to_string(length);
}

void appendLine(std::string& out, char mark, std::string_view line) {
  out += mark;
  out += line;
  if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

// The unified diff, three lines of context, changes closer than twice that in
// one hunk; `firstLine` lines, the same in both texts, stand before the two lists.
std::string unifiedDiff(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                        const std::vector<ChangedRun>& runs, std::size_t firstLine, std::string_view name,
                        bool existed) {
  std::string out;
  out += existed ? "--- " + std::string(name) : std::string("--- /dev/null");
  out += "\n+++ ";
  out += name;
  out += '\n';
  for (std::size_t first = 0; first < runs.size();) {
    std::size_t last = first;
    while (last + 1 < runs.size() && runs[last + 1].beforeFrom - runs[last].beforeTo <= 2 * kContextLines) ++last;
    const std::size_t leading = std::min(kContextLines, runs[first].beforeFrom);
    const std::size_t trailing = std::min(kContextLines, before.size() - runs[last].beforeTo);
    const std::size_t beforeFrom = runs[first].beforeFrom - leading;
    const std::size_t afterFrom = runs[first].afterFrom - leading;
    const std::size_t beforeTo = runs[last].beforeTo + trailing;
    const std::size_t afterTo = runs[last].afterTo + trailing;
    out += "@@ -" + rangeText(firstLine + beforeFrom, beforeTo - beforeFrom) + " +" +
           rangeText(firstLine + afterFrom, afterTo - afterFrom) + " @@\n";
    std::size_t common = beforeFrom;
    for (std::size_t r = first; r <= last; ++r) {
      for (; common < runs[r].beforeFrom; ++common) appendLine(out, ' ', before[common]);
      for (std::size_t i = runs[r].beforeFrom; i < runs[r].beforeTo; ++i) appendLine(out, '-', before[i]);
      for (std::size_t i = runs[r].afterFrom; i < runs[r].afterTo; ++i) appendLine(out, '+', after[i]);
      common = runs[r].beforeTo;
    }
    for (; common < beforeTo; ++common) appendLine(out, ' ', before[common]);
    first = last + 1;
  }
  return out;
}

std::size_t lineCount(std::string_view text) {
  const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// The whole lines where two texts differ, with `context` equal lines on either
// side where there are any; what lies outside is the same in both. Found byte by
// byte, so that a large file with a small change is never split into lines.
struct DifferingPart {
  std::string_view before;
  std::string_view after;
  std::size_t linesAhead = 0;  // the equal lines in front of it
};

DifferingPart differingPart(std::string_view a, std::string_view b, std::size_t context) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t head = static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(shorter),
                                                            b.begin()).first -
                                              a.begin());
  // Back to the start of the line the first difference is in.
  const auto lineStartBefore = [&a](std::size_t at) {
    const std::size_t newline = at == 0 ? std::string_view::npos : a.rfind('\n', at - 1);
    return newline == std::string_view::npos ? 0 : newline + 1;
  };
  head = lineStartBefore(head);
  std::size_t tail = 0;
  while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  // The equal tail must begin a line in both texts.
  const auto beginsLine = [head](std::string_view text, std::size_t at) { return at == head || text[at - 1] == '\n'; };
  while (tail > 0 && !(beginsLine(a, a.size() - tail) && beginsLine(b, b.size() - tail))) --tail;
  for (std::size_t i = 0; i < context && head > 0; ++i) head = lineStartBefore(head - 1);
  for (std::size_t i = 0; i < context && tail > 0; ++i) {
    const std::size_t end = a.find('\n', a.size() - tail);
    tail = end == std::string_view::npos ? 0 : a.size() - end - 1;
  }
  DifferingPart part;
  part.before = a.substr(head, a.size() - tail - head);
  part.after = b.substr(head, b.size() - tail - head);
  part.linesAhead = lineCount(a.substr(0, head));
  return part;
}

}  // namespace

OutputChange compareContents(std::optional<std::string_view> oldContent, std::string_view newContent,
                             std::string_view name, bool withDiff) {
  OutputChange change;
  change.existed = oldContent.has_value();
  const DifferingPart part = differingPart(oldContent.value_or(""), newContent, withDiff ? kContextLines : 0);
  const std::vector<std::string_view> before = splitLines(part.before);
  const std::vector<std::string_view> after = splitLines(part.after);
  const std::vector<Match> matches = commonLines(before, after);
  change.added = static_cast<std::int64_t>(after.size() - matches.size());
  change.deleted = static_cast<std::int64_t>(before.size() - matches.size());
  if (withDiff && change.changed()) {
    change.unifiedDiff = unifiedDiff(before, after, changedRuns(matches, before.size(), after.size()),
                                     part.linesAhead, name, change.existed);
  }
  return change;
}

std::string describeChange(const OutputChange& change) {
  if (!change.existed) return "new file";
  if (!change.changed()) return "unchanged";
  return "would change: +" + std::to_string(change.added) + " -" + std::to_string(change.deleted) + " lines";
}

std::string diffLibraryVersion() { return "dtl " + dtl::version; }

}  // namespace varno
