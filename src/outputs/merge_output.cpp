#include "outputs/merge_output.h"

#include <cerrno>
#include <cstring>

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
    if (!reader_.open(path) && errno != ENOENT && errno != ENOTDIR) fail();
    opened_ = !failed_;
  }
  bool next(std::string& line) override {
    if (!opened_ || failed_) return false;
    if (reader_.next(line)) return true;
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
  for (const std::string& address : addresses) lines.push_back(std::string(layout) + address);
  return lines;
}

bool mergeLines(LineSource& oldLines, std::span<const std::string_view> areaKeywords,
                const std::vector<std::string>& addressBlock, const std::function<void()>& writeAreaBlock,
                const LineSink& out) {
  bool addressesWritten = false;
  bool areasWritten = false;
  auto writeAddresses = [&] {
    for (const std::string& line : addressBlock) out(line);
    addressesWritten = true;
  };
  std::string line;
  while (oldLines.next(line)) {
    const std::string word = toUpperAscii(firstWord(line));
    if (word == kAddressKeyword) {
      if (!addressesWritten) writeAddresses();
    } else if (isAreaKeyword(word, areaKeywords)) {
      if (!areasWritten) {
        writeAreaBlock();
        areasWritten = true;
      }
    } else {
      out(line);
    }
  }
  if (oldLines.failed()) return false;
  if (!addressesWritten) writeAddresses();
  if (!areaKeywords.empty() && !areasWritten) writeAreaBlock();
  return true;
}

bool mergeOutput(Console& console, RunOutputs& outputs, const MergeMember& member, AreaStore& store, const std::string& fileName,
                 const std::vector<std::string>& addresses) {
  console.out(member.label);
  const BackedUpOutput output = outputs.backupOutput(console, fileName);
  if (!output.ok) return false;

  BackupLines oldLines(output.oldContentPath);
  if (oldLines.failed()) {
    reportOutputError(console, output.outputName, oldLines.reason());
    return false;
  }
  OutputFile file;
  if (!file.open(output.outputPath, OutputFile::Mode::Replace, outputs.lineEndAfter(output.oldContentPath),
                 outputs.preview())) {
    reportOutputError(console, output.outputName, file.error());
    return false;
  }
  const LineSink sink = [&file](std::string_view line) { file.writeLine(line); };
  const bool countsAreas = !member.areaKeywords.empty();
  std::int32_t written = 0;
  const bool merged = mergeLines(
      oldLines, member.areaKeywords, addressLines(member.addressLayout, addresses),
      [&] { written = member.writeAreas(store, sink, console, output.outputName); }, sink);
  if (countsAreas) console.meter().finish();
  if (!merged) {
    reportOutputError(console, output.outputName, oldLines.reason());
    return false;
  }
  if (!file.finish()) {
    reportOutputError(console, output.outputName, file.error());
    return false;
  }
  if (countsAreas) {
    console.out(written);
    console.outLine(" areas written. ");
  }
  outputs.reportChange(console, file);
  return true;
}

std::int32_t writeEditorAreas(AreaStore& store, const LineSink& out, Console& console, std::string_view outputName,
                              const EditorAreaLines& lines) {
  ProgressMeter& meter = console.meter();
  std::int32_t written = 0;
  std::int32_t visited = 0;
  std::string line;
  // An editor's area line holds the tag, the description and the path.
  constexpr std::uint16_t kTexts = StoredTexts::Tag | StoredTexts::Description | StoredTexts::Path;
  store.forEachReading(kTexts, [&](const AreaRecord& area) {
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
    const bool show = lines.rhythm == EditorTicks::EveryFifthVisit ? visited % 5 == 0 : written % 10 == 0;
    ++visited;
    if (show) meter.tick(kMemoryLabel, freeMemoryK(), lines.countLabel, written, true);
  });
  return written;
}

}  // namespace varno
