#include "menus/menu_driver.h"

#include <vector>

#include "areas/area_classes.h"
#include "menus/menu_list.h"
#include "menus/menu_screens.h"
#include "platform/dos_path.h"
#include "platform/output_file.h"
#include "platform/run_error.h"
#include "platform/text.h"

namespace varno {

namespace {

// The levels and keys in use, found in one walk of the store, which also lists
// the areas the screens may show.
struct MenuSurvey {
  std::string usedLevels;  // level letters in order of first appearance
  KeySet usedKeys = 0;
};

constexpr std::size_t kMostScreensCompiled = 150;
constexpr std::uint64_t kFarthestJump = 99999;

// Counts the areas the survey visits, from program start on; it paces the meter.
std::int32_t surveyCounter = 1;

MenuSurvey surveyAreas(Console& console, AreaStore& store, MenuList& list) {
  MenuSurvey survey;
  store.forEach([&](AreaRecord& area) {
    survey.usedKeys |= area.keys();
    if (isValidLevel(area.privLevel())) {
      const char letter = POrd2Tag(area.privLevel());
      if (survey.usedLevels.find(letter) == std::string::npos) survey.usedLevels += letter;
      if (isWrittenForMaximus(area)) list.add(area);
    }
    if (surveyCounter % 5 == 0) console.meter().tick(" Areas ", surveyCounter + 1, "", -1, true);
    ++surveyCounter;
  });
  console.meter().finish();
  return survey;
}

// The menu's list is scratch data like the store's: without it the menu would
// be wrong, so a failure ends the run.
void checkList(const MenuList& list) {
  if (!list.error().empty()) {
    throw RunError(1, "ERROR: scratch file of the menu: " + list.error() + "\n", MessageStream::Err);
  }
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

bool writeMenuFile(Console& console, RunOutputs& outputs, AreaStore& store, const MenuRequest& request) {
  const std::string listName = toUpperAscii(request.listFile);
  const std::string templateName = toUpperAscii(request.templateFile);
  const bool numerical = request.numerical;

  if (numerical) console.errLine("Doing numerical sort. ");
  const MenuTemplate menuTemplate = readMenuTemplate(console, templateName, request.directivePlace);
  console.outLine("[Msgarea.Bbs]    Using template file " + templateName + ".");

  MenuList list(store.folder(), numerical);
  const MenuSurvey survey = surveyAreas(console, store, list);
  console.outLine("Privs are : " + survey.usedLevels + "    Keys are : " + KSet2Tags(survey.usedKeys));
  if (const auto bad = firstInvalidKey(request.exclusiveKeys)) {
    console.errOwnLine(request.directivePlace + ": invalid key '" + std::string(1, *bad) + "' in the exclusive keys " +
                       request.exclusiveKeys);
  }
  const KeySet exclusive = KTags2Set(request.exclusiveKeys);
  if (const std::uint64_t count = screenCount(survey.usedLevels, survey.usedKeys, exclusive); count > kMaxScreens) {
    reportOutputError(console, listName,
                      std::to_string(count) + " screens for the keys " + KSet2Tags(survey.usedKeys) +
                          " are too many (at most " + std::to_string(kMaxScreens) +
                          "); name some of them as exclusive keys");
    return false;
  }
  const std::vector<MenuScreen> screens = menuScreens(survey.usedLevels, survey.usedKeys, exclusive);
  // The display compiler's own limits: it crashes at 150 references to one label
  // (every screen jumps to the footer), and its jumps reach only five digits far.
  const auto warn = [&](const std::string& problem) { console.errLine("WARNING: " + listName + ": " + problem); };
  if (screens.size() >= kMostScreensCompiled) {
    warn(std::to_string(screens.size()) + " screens; the display compiler fails at " +
         std::to_string(kMostScreensCompiled) + " jumps to one label.");
  }
  list.sort();
  checkList(list);

  OutputFile out;
  if (!outputs.open(console, out, listName, resolveDosPath(listName), OutputFile::Mode::Replace)) return false;
  for (const std::string& line : menuTemplate.header) out.writeLine(line);
  writeJumpLines(screens, out);
  writeScreens(console, menuTemplate, out, screens, list);
  checkList(list);
  writeFooter(menuTemplate, out);
  const std::uint64_t size = out.size();
  if (!out.finish()) {
    reportOutputError(console, listName, out.error());
    return false;
  }
  console.outLine("Lists written to " + listName + ".     ");
  if (size > kFarthestJump) {
    warn(std::to_string(size) + " bytes; a jump to a label past byte " + std::to_string(kFarthestJump) +
         " of the compiled menu lands in the wrong place.");
  }
  outputs.reportChange(console, out);
  return true;
}

}  // namespace varno
