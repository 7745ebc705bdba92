#include "outputs/batch_files.h"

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
    store.forEach([&](AreaRecord& area) {
      if (group.kindLetters.find(batchKindLetter(area.kind())) != std::string_view::npos &&
          filter.keeps(area)) {
        file.writeLine(expandBatchLine(group.lineFormat, area));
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
