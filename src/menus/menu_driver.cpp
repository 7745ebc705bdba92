#include "menus/menu_driver.h"

#include <vector>

#include "areas/area_classes.h"
#include "menus/menu_screens.h"
#include "platform/dos_path.h"
#include "platform/output_file.h"
#include "platform/text.h"

namespace varno {

namespace {

// What the screens need from the store, gathered in one walk.
struct MenuSurvey {
  std::string usedLevels;  // level letters in order of first appearance
  KeySet usedKeys = 0;
  std::vector<MenuEntry> entries;  // the areas a screen may list, in store order
};

// Counts the areas the survey visits, from program start on; it paces the meter.
std::int32_t surveyCounter = 1;

MenuSurvey surveyAreas(Console& console, AreaStore& store) {
  MenuSurvey survey;
  store.forEach([&](AreaRecord& area) {
    survey.usedKeys |= area.keys();
    if (isValidLevel(area.privLevel())) {
      const char letter = POrd2Tag(area.privLevel());
      if (survey.usedLevels.find(letter) == std::string::npos) survey.usedLevels += letter;
      if (isWrittenForMaximus(area)) {
        survey.entries.push_back({area.recordNo(), area.privLevel(), area.keys(), area.name()});
      }
    }
    if (surveyCounter % 5 == 0) console.meter().tick(" Areas ", surveyCounter + 1, "", -1, true);
    ++surveyCounter;
  });
  console.meter().finish();
  return survey;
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

bool writeMenuFile(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& exclusiveKeys, const std::string& listFile,
                   const std::string& templateFile, bool numerical) {
  const std::string listName = toUpperAscii(listFile);
  const std::string templateName = toUpperAscii(templateFile);

  if (numerical) console.errLine("Doing numerical sort. ");
  const MenuTemplate menuTemplate = readMenuTemplate(templateName);
  console.outLine("[Msgarea.Bbs]    Using template file " + templateName + ".");

  MenuSurvey survey = surveyAreas(console, store);
  console.outLine("Privs are : " + survey.usedLevels + "    Keys are : " + KSet2Tags(survey.usedKeys));
  const KeySet exclusive = KTags2Set(exclusiveKeys);
  if (const std::uint64_t count = screenCount(survey.usedLevels, survey.usedKeys, exclusive); count > kMaxScreens) {
    reportOutputError(console, listName,
                      std::to_string(count) + " screens for the keys " + KSet2Tags(survey.usedKeys) +
                          " are too many (at most " + std::to_string(kMaxScreens) +
                          "); name some of them as exclusive keys");
    return false;
  }
  const std::vector<MenuScreen> screens = menuScreens(survey.usedLevels, survey.usedKeys, exclusive);
  sortMenuEntries(survey.entries, numerical);

  OutputFile out;
  if (!outputs.open(console, out, listName, resolveDosPath(listName), OutputFile::Mode::Replace)) return false;
  for (const std::string& line : menuTemplate.header) out.writeLine(line);
  writeJumpLines(screens, out);
  writeScreens(console, menuTemplate, store, out, screens, survey.entries);
  writeFooter(menuTemplate, out);
  if (!out.finish()) {
    reportOutputError(console, listName, out.error());
    return false;
  }
  console.outLine("Lists written to " + listName + ".     ");
  return true;
}

}  // namespace varno
