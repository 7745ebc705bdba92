/*
 * Merges generated address lines and editor area lines into a configuration file the sysop also
 * edits, reading the old content line by line from the backup. BackupLines supplies the old lines
 * and tells a missing backup from one that cannot be read. LineMerge copies those lines to a sink,
 * putting the address block where the first ADDRESS line stood, and stops at the first area line
 * so the caller can write the area block there. MergedOutput runs one merge as an AreaOutput:
 * start() opens the backup and the output and merges the head, each visit adds an editor line, and
 * end() merges the tail, finishes the file and reports.
 */
#include "outputs/merge_output.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/line_reader.h"
#include "platform/output_file.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

constexpr std::string_view kAddressKeyword = "ADDRESS";
constexpr std::string_view kMemoryLabel = " Memory ";

// The backup as the merge reads it. A backup that does not exist is an empty
// template (first run); one that exists but cannot be read is a failure, so
// that a partly read file never replaces the sysop's.
class BackupLines : public LineSource {
 public:
  explicit BackupLines(const std::string& path) {
    // Only a missing file, or a missing directory on its path, counts as a first run. The reader
    // then stays closed, next() returns false at once and failed() stays false, so just the
    // generated blocks are written. Any other open error marks the source failed, with errno's
    // text as the reason.
    if (!reader_.open(path) && errno != ENOENT && errno != ENOTDIR) fail();
    opened_ = !failed_;
  }
  bool next(std::string& line) override {
    if (!opened_ || failed_) return false;
    if (reader_.next(line)) return true;
    // A false from the reader means either a clean end or a read error. Only a read error marks
    // the source failed, so that a partly read backup is never taken for the whole file.
    if (reader_.failed()) fail();
    return false;
  }
  bool failed() const override { return failed_; }
  const std::string& reason() const { return reason_; }

 private:
  void fail() {
    failed_ = true;
    reason_ = std::string("cannot read the backup: ") + std::strerror(errno);
  }

  LineReader reader_;
  bool opened_ = false;
  bool failed_ = false;
  std::string reason_;
};

// The match is exact and case-sensitive; callers upper-case the word and the keyword lists are
// upper case, so "echoarea" matches ECHOAREA.
bool isAreaKeyword(std::string_view word, std::span<const std::string_view> keywords) {
  for (std::string_view keyword : keywords) {
    if (word == keyword) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> addressLines(std::string_view layout, const std::vector<std::string>& addresses) {
  std::vector<std::string> lines;
  lines.reserve(addresses.size());
  // The layout is put before each address as it is: layout " Address " and address "1:2/3" give "
  // Address 1:2/3".
  for (const std::string& address : addresses) lines.push_back(std::string(layout) + address);
  return lines;
}

LineMerge::LineMerge(LineSource& oldLines, std::span<const std::string_view> areaKeywords,
                     std::vector<std::string> addressBlock, LineSink out)
    : oldLines_(oldLines), areaKeywords_(areaKeywords), addressBlock_(std::move(addressBlock)), out_(std::move(out)) {}

void LineMerge::writeAddresses() {
  for (const std::string& line : addressBlock_) out_(line);
  addressesWritten_ = true;
}

bool LineMerge::head() { return copyLines(true); }

// When head() met no area line, it has already read to the end and written the addresses; atEnd_
// keeps tail() from reading the source again.
bool LineMerge::tail() { return atEnd_ || copyLines(false); }

// Copies the old lines on, the addresses in place of the first address line.
// An area line ends the copy when `untilAreaLine` (the area block goes there)
// and is dropped otherwise; at the end, addresses not yet written follow.
bool LineMerge::copyLines(bool untilAreaLine) {
  std::string line;
  while (oldLines_.next(line)) {
    // Lines are sorted by their first word, upper-cased, so "address 1:2/3" and "ADDRESS 1:2/3"
    // are both treated as address lines this program owns.
    const std::string word = toUpperAscii(firstWord(line));
    if (word == kAddressKeyword) {
      // Every old ADDRESS line is dropped, and only the first one is replaced by the whole block.
      // Three old address lines and two configured addresses leave two lines, where the first old
      // one stood.
      if (!addressesWritten_) writeAddresses();
    } else if (!isAreaKeyword(word, areaKeywords_)) {
      out_(line);
    } else if (untilAreaLine) {
      // The area line is consumed and not copied, because the area block takes its place; in
      // tail() later area lines reach no branch and are dropped.
      return true;
    }
  }
  atEnd_ = true;
  // After a read failure nothing is appended, so a partly read file never gets addresses added at
  // its end.
  if (oldLines_.failed()) return false;
  // The old file held no ADDRESS line, so the block goes at the end.
  if (!addressesWritten_) writeAddresses();
  return true;
}

bool mergeLines(LineSource& oldLines, std::span<const std::string_view> areaKeywords,
                const std::vector<std::string>& addressBlock, const std::function<void()>& writeAreaBlock,
                const LineSink& out) {
  LineMerge merge(oldLines, areaKeywords, addressBlock, out);
  if (!merge.head()) return false;
  // The area block follows head(): where the first area line stood, or after the appended
  // addresses when the old file held no area line.
  if (!areaKeywords.empty()) writeAreaBlock();
  return merge.tail();
}

namespace {

// An editor's area line holds the tag, the description and the path.
constexpr std::uint16_t kEditorTexts = StoredTexts::Tag | StoredTexts::Description | StoredTexts::Path;

// Writes the line of each editor area visited and counts them.
struct EditorLines {
  const EditorAreaLines& lines;
  const LineSink& out;
  Console& console;
  std::string_view outputName;
  std::int32_t written = 0;
  std::int32_t visited = 0;
  std::string line;

  void visit(const AreaRecord& area) {
    if (isEditorArea(area)) {
      line.clear();
      lines.append(line, area);
      out(line);
      if (area.tag().find(';') != std::string::npos) {
        console.errLine("WARNING: " + std::string(outputName) + ": area " + area.tag() +
                        ": the editors drop an area whose tag holds \";\".");
      }
      ++written;
    }
    // The tick is decided from the counts before this visit adds to them. With EveryFifthVisit,
    // visited values 0, 5 and 10 tick. With WhileWrittenTenfold, every visit ticks while written
    // is 0, 10, 20 and so on, non-editor areas included.
    const bool show = lines.rhythm == EditorTicks::EveryFifthVisit ? visited % 5 == 0 : written % 10 == 0;
    ++visited;
    if (show) console.meter().tick(kMemoryLabel, freeMemoryK(), lines.countLabel, written, true);
  }
};

class MergedOutput : public AreaOutput {
 public:
  MergedOutput(Console& console, RunOutputs& outputs, const MergeMember& member)
      : console_(console), outputs_(outputs), member_(member) {}

  // The order matters. The backup must exist before it is read, the output takes the line end
  // found in the old content, and the head is merged before any visit so that area lines follow
  // the copied prefix.
  bool start(const std::string& fileName, const std::vector<std::string>& addresses) {
    console_.out(member_.label);
    output_ = outputs_.backupOutput(console_, fileName);
    if (!output_.ok) return false;
    oldLines_.emplace(output_.oldContentPath);
    if (oldLines_->failed()) {
      reportOutputError(console_, output_.outputName, oldLines_->reason());
      return false;
    }
    if (!file_.open(output_.outputPath, OutputFile::Mode::Replace, outputs_.lineEndAfter(output_.oldContentPath),
                    outputs_.preview())) {
      reportOutputError(console_, output_.outputName, file_.error());
      return false;
    }
    merge_.emplace(*oldLines_, member_.areaKeywords, addressLines(member_.addressLayout, addresses), sink_);
    // A failed head is not reported here. It is remembered so that the visits write nothing, and
    // end() reports the reader's reason.
    headMerged_ = merge_->head();
    if (member_.areaLines) editorLines_.emplace(EditorLines{*member_.areaLines, sink_, console_, output_.outputName, 0, 0, {}});
    return true;
  }
  bool walks() const override { return member_.areaLines != nullptr; }
  std::uint16_t texts() const override { return kEditorTexts; }
  void visit(const AreaRecord& area) override {
    // An old file that could not be read gets no block.
    if (headMerged_ && editorLines_) editorLines_->visit(area);
  }
  bool end(Console& console) override {
    const bool countsAreas = !member_.areaKeywords.empty();
    // The tail is skipped when the head failed. In both cases a false here comes from reading the
    // backup, which is why its reason is the one reported.
    const bool merged = headMerged_ && merge_->tail();
    // The meter is closed before any message is printed.
    if (countsAreas) console.meter().finish();
    if (!merged) {
      reportOutputError(console, output_.outputName, oldLines_->reason());
      return false;
    }
    if (!file_.finish()) {
      reportOutputError(console, output_.outputName, file_.error());
      return false;
    }
    if (countsAreas) {
      console.out(editorLines_ ? editorLines_->written : 0);
      console.outLine(" areas written. ");
    }
    outputs_.reportChange(console, file_);
    return true;
  }

 private:
  Console& console_;
  RunOutputs& outputs_;
  const MergeMember& member_;
  BackedUpOutput output_;
  std::optional<BackupLines> oldLines_;
  OutputFile file_;
  // The lambda captures this, so every copy of the sink, including the one LineMerge keeps, writes
  // to this object's file_.
  const LineSink sink_ = [this](std::string_view line) { file_.writeLine(line); };
  std::optional<LineMerge> merge_;
  bool headMerged_ = false;
  std::optional<EditorLines> editorLines_;
};

}  // namespace

std::unique_ptr<AreaOutput> startMerge(Console& console, RunOutputs& outputs, const MergeMember& member,
                                       const std::string& fileName, const std::vector<std::string>& addresses) {
  auto output = std::make_unique<MergedOutput>(console, outputs, member);
  if (!output->start(fileName, addresses)) return nullptr;
  return output;
}

bool mergeOutput(Console& console, RunOutputs& outputs, const MergeMember& member, AreaStore& store, const std::string& fileName,
                 const std::vector<std::string>& addresses) {
  const std::unique_ptr<AreaOutput> output = startMerge(console, outputs, member, fileName, addresses);
  if (!output) return false;
  // The walk takes a list of outputs; here it holds only this one.
  AreaOutput* const walking[] = {output.get()};
  walkForOutputs(store, walking);
  return output->end(console);
}

std::int32_t writeEditorAreas(AreaStore& store, const LineSink& out, Console& console, std::string_view outputName,
                              const EditorAreaLines& lines) {
  EditorLines editorLines{lines, out, console, outputName, 0, 0, {}};
  // This walks the store without a MergedOutput, reading only the tag, description and path, and
  // returns how many editor lines were written.
  store.forEachReading(kEditorTexts, [&editorLines](const AreaRecord& area) { editorLines.visit(area); });
  return editorLines.written;
}

}  // namespace varno
