/*
 * Writes the batch files. For each group, every area whose kind letter is in the group's letters
 * and which its filter keeps gets one line. The line is built from the group's line format and
 * appended to the group's file. BatchFilter and BatchLineFormat are worked out once per group and
 * kept in a GroupLines, together with the open file and its count. BatchFilesOutput writes all
 * groups during one shared walk of the store when their files allow it, and holds back later
 * groups' console text until end. Otherwise writeBatchFiles reads the store once for each group.
 * The written count runs on from group to group.
 */
#include "outputs/batch_files.h"

#include <charconv>
#include <memory>
#include <set>

#include "areas/area_classes.h"
#include "platform/dos_path.h"
#include "platform/free_memory.h"
#include "platform/output_file.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace varno {

namespace {

// The two searches for one filter letter: the letter after any character but '-', and '-' right
// before it.
struct LetterPatterns {
  Regex plain;
  Regex minus;
};

// Compiled on first use and kept for the run.
const LetterPatterns& patternsFor(char letter) {
  static const LetterPatterns passThru{Regex("[^-]P"), Regex("-P")};
  static const LetterPatterns localEditors{Regex("[^-]L"), Regex("-L")};
  static const LetterPatterns maximus{Regex("[^-]M"), Regex("-M")};
  // Any letter but 'P' and 'L' gets the 'M' pair; only these three letters are asked for.
  return letter == 'P' ? passThru : letter == 'L' ? localEditors : maximus;
}

}  // namespace

char batchKindLetter(AreaKind kind) {
  switch (kind) {
    case AreaKind::Local: return 'L';
    case AreaKind::Net: return 'N';
    case AreaKind::Echo: return 'E';
    case AreaKind::Bad: return 'B';
  }
  // Reached only for a value outside the four named kinds, and such an area is treated as local.
  return 'L';
}

// Each letter's rule is fixed by whether its two patterns are found in the filter. Example: in
// "xP-L", "xP" sets P's dropWith and "-L" sets L's dropWithout, while M finds neither and drops
// nothing.
BatchFilter::BatchFilter(std::string_view filter) {
  const auto ruleFor = [filter](char letter) {
    const LetterPatterns& patterns = patternsFor(letter);
    return Rule{patterns.plain.foundIn(filter), patterns.minus.foundIn(filter)};
  };
  passThru_ = ruleFor('P');
  localEditors_ = ruleFor('L');
  maximus_ = ruleFor('M');
}

bool BatchFilter::keeps(const AreaRecord& area) const {
  // An area with the property fails only when dropWith is set, and one without it only when
  // dropWithout is set. A filter with both forms of a letter fails every area on that letter.
  const auto passes = [](const Rule& rule, bool has) { return has ? !rule.dropWith : !rule.dropWithout; };
  return passes(passThru_, area.has(AreaFlags::PassThru)) && passes(localEditors_, area.has(AreaFlags::Loc)) &&
         passes(maximus_, isMaximusArea(area));
}

// Each code is replaced over the whole line before the next code is looked for. Example: format
// "%n %t" with name "a%tb" and tag "X" gives "aXb X".
std::string expandBatchLine(std::string_view format, const AreaRecord& area) {
  std::string line(format);
  replaceAll(line, "%n", area.name());
  replaceAll(line, "%i", area.description());
  replaceAll(line, "%t", area.tag());
  replaceAll(line, "%g", area.group());
  replaceAll(line, "%p", area.path());
  replaceAll(line, "%o", std::to_string(area.originAddress()));
  replaceAll(line, "%s", std::to_string(area.renumMax()));
  replaceAll(line, "%d", std::to_string(area.renumDays()));
  return line;
}

// Splits the format into literal text, each piece followed by a code, with a last piece of code 0
// for the tail. Example: "copy %p x %t" gives {0,5,'p'}, {7,3,'t'}, {12,0,0}.
BatchLineFormat::BatchLineFormat(std::string_view format) : format_(format) {
  constexpr std::string_view kCodes = "nitgposd";
  std::size_t from = 0;
  for (std::size_t at = format_.find('%'); at != std::string::npos; at = format_.find('%', from)) {
    // A '%' at the end, or before any other character ("%%" included), leaves onePass_ false and
    // the pieces unfinished; expand then never reads them.
    if (at + 1 >= format_.size() || kCodes.find(format_[at + 1]) == std::string_view::npos) {
      onePass_ = false;
      return;
    }
    pieces_.push_back({from, at - from, format_[at + 1]});
    // Resume after the two-character code.
    from = at + 2;
  }
  pieces_.push_back({from, format_.size() - from, 0});
}

void BatchLineFormat::expand(const AreaRecord& area, std::string& line) const {
  if (onePass_) {
    const auto valueOf = [&area](char code, char (&digits)[16]) -> std::string_view {
      const auto number = [&digits](std::int64_t value) {
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return std::string_view(digits, static_cast<std::size_t>(end - digits));
      };
      switch (code) {
        case 'n': return area.name();
        case 'i': return area.description();
        case 't': return area.tag();
        case 'g': return area.group();
        case 'p': return area.path();
        case 'o': return number(area.originAddress());
        case 's': return number(area.renumMax());
        // The constructor admits only the eight codes, so the default case can only be 'd'.
        default: return number(area.renumDays());
      }
    };
    line.clear();
    // Numbers are written into this one buffer, so a number's view lasts only until the next
    // number; each value is appended before the next lookup.
    char digits[16];
    bool clean = true;
    for (const Piece& piece : pieces_) {
      line.append(format_, piece.from, piece.size);
      if (piece.code == 0) continue;
      const std::string_view value = valueOf(piece.code, digits);
      // A value holding '%' could be rescanned into a later code by expandBatchLine, so one pass
      // might give a different line. The partial line is dropped and the full replacement runs
      // instead.
      if (value.find('%') != std::string_view::npos) {
        clean = false;
        break;
      }
      line.append(value);
    }
    if (clean) return;
  }
  // Reached when the format has a stray '%' or some value holds one.
  line = expandBatchLine(format_, area);
}

namespace {

// Every text a code puts in, whatever the format: a value may bring in codes.
constexpr std::uint16_t kBatchTexts =
    StoredTexts::Name | StoredTexts::Description | StoredTexts::Tag | StoredTexts::Group | StoredTexts::Path;

// One group's file while the areas are visited.
struct GroupLines {
  explicit GroupLines(const BatchGroup& group) : group(group), filter(group.filter), format(group.lineFormat) {}

  void visit(const AreaRecord& area, std::string& line) {
    // The kind letter is checked first, so the filter runs only for areas of the group's kinds.
    if (group.kindLetters.find(batchKindLetter(area.kind())) != std::string_view::npos && filter.keeps(area)) {
      format.expand(area, line);
      file.writeLine(line);
      ++written;
    }
  }

  const BatchGroup& group;
  const BatchFilter filter;
  const BatchLineFormat format;
  OutputFile file;
  std::int32_t written = 0;
};

void printGroupLabel(Console& console, const BatchGroup& group) {
  console.out("[Batch File]  " + group.fileName + "    ");
  console.outLine("[Batch.Bat]       ");
}

// A group's file put in place, with the count of every group so far; false
// when it could not be written completely.
bool finishGroup(Console& console, RunOutputs& outputs, GroupLines& lines, std::int32_t writtenSoFar) {
  // Ends the progress line before any error or count is printed.
  console.meter().finish();
  if (!lines.file.finish()) {
    reportOutputError(console, lines.group.fileName, lines.file.error());
    return false;
  }
  // writtenSoFar is the running total, so the second group's line shows the areas of both groups.
  console.out(writtenSoFar);
  console.outLine(" areas written. ");
  outputs.reportChange(console, lines.file);
  return true;
}

// Files finished in group order; both counts run on from one group to the next.
class BatchFilesOutput : public AreaOutput {
 public:
  BatchFilesOutput(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<BatchGroup>& groups)
      : console_(console), outputs_(outputs), store_(store), groups_(groups) {}

  // The groups share the walk unless two of them append to one file, or one
  // appends to an output this run replaces: then the groups are written one
  // after the other at the phase's turn, as those files need.
  void start() {
    // Names are compared by fileIdentity of their resolved path, so two names with one identity
    // count as one file.
    std::set<std::string> files;
    shared_ = true;
    for (const BatchGroup& group : groups_) {
      const std::string path = resolveDosPath(group.fileName);
      if (!files.insert(fileIdentity(path)).second || outputs_.isBackedUpOutput(path)) shared_ = false;
    }
    if (!shared_) return;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      Console* console = &console_;
      // Only the first group prints on the phase's console now. Each later group records into a
      // console in the store's folder, which end replays in group order, so each label comes just
      // before its count.
      if (i > 0) {
        consoles_.push_back(Console::recording(store_.folder()));
        console = consoles_.back().get();
      } else {
        // A null entry keeps consoles_ aligned with groups_ and lines_.
        consoles_.emplace_back();
      }
      printGroupLabel(*console, groups_[i]);
      auto lines = std::make_unique<GroupLines>(groups_[i]);
      if (!outputs_.open(*console, lines->file, groups_[i].fileName, resolveDosPath(groups_[i].fileName),
                         OutputFile::Mode::Append)) {
        // A group whose file did not open keeps a null entry so indexes still match groups_; visit
        // skips it and end counts it as not written.
        lines.reset();
      }
      lines_.push_back(std::move(lines));
    }
  }
  bool walks() const override { return shared_; }
  std::uint16_t texts() const override { return kBatchTexts; }
  void visit(const AreaRecord& area) override {
    for (const std::unique_ptr<GroupLines>& lines : lines_) {
      if (!lines) continue;
      lines->visit(area, line_);
      // visited_ goes up once per open group for each area, and the meter ticks on every fifth
      // step, showing the current group's count.
      if (visited_++ % 5 == 0) console_.meter().tick("Areas: ", visited_, " written ", lines->written, true);
    }
  }
  bool end(Console& console) override {
    // Nothing was opened in start, so every group is written here, each with a store pass of its
    // own.
    if (!shared_) return writeBatchFiles(console, outputs_, store_, groups_);
    bool allWritten = true;
    std::int32_t written = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      // Whatever start printed for this later group comes out just before its count.
      if (consoles_[i]) consoles_[i]->replayOn(console);
      GroupLines* lines = lines_[i].get();
      if (!lines) {
        allWritten = false;
        continue;
      }
      written += lines->written;
      if (!finishGroup(console, outputs_, *lines, written)) allWritten = false;
    }
    return allWritten;
  }

 private:
  Console& console_;
  RunOutputs& outputs_;
  AreaStore& store_;
  const std::vector<BatchGroup>& groups_;
  bool shared_ = false;
  std::vector<std::unique_ptr<Console>> consoles_;   // a group's console, when not the phase's
  std::vector<std::unique_ptr<GroupLines>> lines_;  // none for a group whose file did not open
  std::string line_;
  std::int32_t visited_ = 0;
};

}  // namespace

// start must run before the walk: walks() reads the shared_ flag that start sets.
std::unique_ptr<AreaOutput> startBatchFiles(Console& console, RunOutputs& outputs, AreaStore& store,
                                            const std::vector<BatchGroup>& groups) {
  auto output = std::make_unique<BatchFilesOutput>(console, outputs, store, groups);
  output->start();
  return output;
}

bool writeBatchFiles(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<BatchGroup>& groups) {
  bool allWritten = true;
  // Both counts run on from one group to the next.
  std::int32_t written = 0;
  std::int32_t visited = 0;
  for (const BatchGroup& group : groups) {
    printGroupLabel(console, group);
    GroupLines lines(group);
    // A failed open skips this group's pass over the store entirely.
    if (!outputs.open(console, lines.file, group.fileName, resolveDosPath(group.fileName), OutputFile::Mode::Append)) {
      allWritten = false;
      continue;
    }
    std::string line;
    // One full pass of the store per group, reading every text a code may bring in.
    store.forEachReading(kBatchTexts, [&](const AreaRecord& area) {
      lines.visit(area, line);
      // The meter shows the total written so far, earlier groups included, and visited keeps
      // counting across passes.
      if (visited++ % 5 == 0) console.meter().tick("Areas: ", visited, " written ", written + lines.written, true);
    });
    written += lines.written;
    if (!finishGroup(console, outputs, lines, written)) allWritten = false;
  }
  return allWritten;
}

}  // namespace varno
