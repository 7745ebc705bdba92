#include "outputs/batch_files.h"

#include <charconv>

#include "areas/area_classes.h"
#include "platform/dos_path.h"
#include "platform/free_memory.h"
#include "platform/output_file.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace varno {

namespace {

struct LetterPatterns {
  Regex plain;
  Regex minus;
};

// Compiled on first use and kept for the run.
const LetterPatterns& patternsFor(char letter) {
  static const LetterPatterns passThru{Regex("[^-]P"), Regex("-P")};
  static const LetterPatterns localEditors{Regex("[^-]L"), Regex("-L")};
  static const LetterPatterns maximus{Regex("[^-]M"), Regex("-M")};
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
  return 'L';
}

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
  const auto passes = [](const Rule& rule, bool has) { return has ? !rule.dropWith : !rule.dropWithout; };
  return passes(passThru_, area.has(AreaFlags::PassThru)) && passes(localEditors_, area.has(AreaFlags::Loc)) &&
         passes(maximus_, isMaximusArea(area));
}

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

BatchLineFormat::BatchLineFormat(std::string_view format) : format_(format) {
  constexpr std::string_view kCodes = "nitgposd";
  std::size_t from = 0;
  for (std::size_t at = format_.find('%'); at != std::string::npos; at = format_.find('%', from)) {
    if (at + 1 >= format_.size() || kCodes.find(format_[at + 1]) == std::string_view::npos) {
      onePass_ = false;
      return;
    }
    pieces_.push_back({from, at - from, format_[at + 1]});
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
        default: return number(area.renumDays());
      }
    };
    line.clear();
    char digits[16];
    bool clean = true;
    for (const Piece& piece : pieces_) {
      line.append(format_, piece.from, piece.size);
      if (piece.code == 0) continue;
      const std::string_view value = valueOf(piece.code, digits);
      if (value.find('%') != std::string_view::npos) {
        clean = false;
        break;
      }
      line.append(value);
    }
    if (clean) return;
  }
  line = expandBatchLine(format_, area);
}

bool writeBatchFiles(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<BatchGroup>& groups) {
  bool allWritten = true;
  // Both counts run on from one group to the next.
  std::int32_t written = 0;
  std::int32_t visited = 0;
  for (const BatchGroup& group : groups) {
    console.out("[Batch File]  " + group.fileName + "    ");
    console.outLine("[Batch.Bat]       ");

    OutputFile file;
    if (!outputs.open(console, file, group.fileName, resolveDosPath(group.fileName), OutputFile::Mode::Append)) {
      allWritten = false;
      continue;
    }
    const BatchFilter filter(group.filter);
    const BatchLineFormat format(group.lineFormat);
    std::string line;
    // Every text a code puts in, whatever the format: a value may bring in codes.
    constexpr std::uint16_t kTexts = StoredTexts::Name | StoredTexts::Description | StoredTexts::Tag |
                                     StoredTexts::Group | StoredTexts::Path;
    store.forEachReading(kTexts, [&](const AreaRecord& area) {
      if (group.kindLetters.find(batchKindLetter(area.kind())) != std::string_view::npos &&
          filter.keeps(area)) {
        format.expand(area, line);
        file.writeLine(line);
        ++written;
      }
      if (visited++ % 5 == 0) console.meter().tick("Areas: ", visited, " written ", written, true);
    });
    console.meter().finish();
    if (!file.finish()) {
      reportOutputError(console, group.fileName, file.error());
      allWritten = false;
      continue;
    }
    console.out(written);
    console.outLine(" areas written. ");
    outputs.reportChange(console, file);
  }
  return allWritten;
}

}  // namespace varno
