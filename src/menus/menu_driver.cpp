#include "menus/menu_driver.h"

#include "driver/console.h"
#include "driver/progress_meter.h"
#include "menus/menu_screens.h"
#include "outputs/output_backup.h"
#include "platform/dos_path.h"
#include "platform/output_file.h"
#include "platform/text.h"

namespace varno {

namespace {

// Counts the areas the survey visits, from program start on; it paces the meter.
std::int32_t surveyCounter = 1;

void surveyAreas(MenuRun& run, AreaStore& store) {
  store.forEach([&](AreaRecord& area) {
    run.usedKeys |= area.keys();
    if (isValidLevel(area.privLevel())) {
      const char letter = POrd2Tag(area.privLevel());
      if (run.usedLevels.find(letter) == std::string::npos) run.usedLevels += letter;
    }
    if (surveyCounter % 5 == 0) progressMeter().tick(" Areas ", surveyCounter + 1, "", -1, true);
    ++surveyCounter;
  });
  progressMeter().finish();
}

void writeFooter(const MenuTemplate& menuTemplate, OutputFile& out) {
  out.write("[/!footer]");
  const auto& footer = menuTemplate.footer;
  for (std::size_t i = 0; i < footer.size(); ++i) {
    if (i + 1 < footer.size()) {
      out.writeLine(footer[i]);
    } else {
      out.write(footer[i]);
      out.write("[quit]");
    }
  }
}

}  // namespace

bool writeMenuFile(AreaStore& store, const std::string& exclusiveKeys, const std::string& listFile,
                   const std::string& templateFile, bool numerical) {
  const std::string listName = toUpperAscii(listFile);
  const std::string templateName = toUpperAscii(templateFile);

  MenuRun run;
  run.numerical = numerical;
  if (numerical) console().errLine("Doing numerical sort. ");
  run.menuTemplate = readMenuTemplate(templateName);
  console().outLine("[Msgarea.Bbs]    Using template file " + templateName + ".");

  surveyAreas(run, store);
  console().outLine("Privs are : " + run.usedLevels + "    Keys are : " + KSet2Tags(run.usedKeys));
  run.exclusiveKeys = KTags2Set(exclusiveKeys);
  if (const std::uint64_t screens = screenCount(run); screens > kMaxScreens) {
    reportOutputError(listName, std::to_string(screens) + " screens for the keys " + KSet2Tags(run.usedKeys) +
                                    " are too many (at most " + std::to_string(kMaxScreens) +
                                    "); name some of them as exclusive keys");
    return false;
  }
  buildScreenNames(run);

  OutputFile out;
  if (!out.open(resolveDosPath(listName), OutputFile::Mode::Replace)) {
    reportOutputError(listName, out.error());
    return false;
  }
  for (const std::string& line : run.menuTemplate.header) out.writeLine(line);
  writeJumpLines(run, out);
  writeScreens(run, store, out);
  writeFooter(run.menuTemplate, out);
  if (!out.finish()) {
    reportOutputError(listName, out.error());
    return false;
  }
  console().outLine("Lists written to " + listName + ".     ");
  return true;
}

}  // namespace varno
