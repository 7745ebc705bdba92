#include "driver/config_reader.h"

#include "driver/area_lines.h"
#include "driver/console.h"
#include "driver/end_run.h"
#include "driver/max_options.h"
#include "driver/progress_meter.h"
#include "platform/dos_path.h"
#include "platform/line_reader.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

using Handler = void (*)(Run& run, std::string_view text, WordReader& words);

struct Directive {
  std::string_view keyword;
  Handler handler;
};

// The arguments of a directive: the line after its keyword, blank-trimmed.
std::string_view restOfLine(std::string_view text, std::size_t keywordLength) {
  return trimBlanks(textAfter(text, keywordLength));
}

void setFlagOn(AreaRecord& area, std::uint32_t flag, bool on) { area.setFlag(flag, on); }

// Appends the file, kind letters, filter and line format of a BATFILE line.
void addBatchGroup(Run& run, std::string_view text, WordReader& words) {
  std::string arguments(textAfter(text, 7));
  for (int i = 0; i < 3; ++i) {
    const std::string_view word = words.next();
    eraseFirst(arguments, word);
    run.settings.batchList.emplace_back(word);
  }
  run.settings.batchList.emplace_back(trimBlanks(arguments));
}

void setMenuSettings(Run& run, WordReader& words) {
  RunSettings& settings = run.settings;
  settings.menuListFile = words.next();
  settings.menuTemplateFile = words.next();
  settings.menuExclusiveKeys = words.next();
  settings.menuSortOption = toUpperAscii(words.next());
}

// The directive table, in its order of comparison.
const Directive kDirectives[] = {
    {"ECHOAREA", [](Run& r, std::string_view, WordReader& w) { defineArea(r, w, AreaKind::Echo); }},
    {"LOCALAREA", [](Run& r, std::string_view, WordReader& w) { defineArea(r, w, AreaKind::Local); }},
    {"NETAREA", [](Run& r, std::string_view, WordReader& w) { defineArea(r, w, AreaKind::Net); }},
    {"BADAREA", [](Run& r, std::string_view, WordReader& w) { defineArea(r, w, AreaKind::Bad); }},
    {"ADDRESS", [](Run& r, std::string_view, WordReader& w) { addAddress(r, w); }},
    {"ORIGIN", [](Run& r, std::string_view t, WordReader&) { setDefaultOrigin(r, t); }},
    {"MAXOPT", [](Run& r, std::string_view t, WordReader&) { applyMaxOption(r.currentArea, restOfLine(t, 6)); }},
    {"MAXDEF", [](Run& r, std::string_view t, WordReader&) { applyMaxOption(r.areaTemplate, restOfLine(t, 6)); }},
    {"MAXUNDEF", [](Run& r, std::string_view t, WordReader&) { undoMaxOption(r.areaTemplate, restOfLine(t, 8)); }},
    {"MAXALL", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.areaTemplate, AreaFlags::NoMax, false); }},
    {"MAXNOTALL", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.areaTemplate, AreaFlags::NoMax, true); }},
    {"MAXNOT", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.currentArea, AreaFlags::NoMax, true); }},
    {"MAXAREA", [](Run& r, std::string_view, WordReader& w) { handleMaxArea(r, w); }},
    {"MAXNUMBER", [](Run& r, std::string_view, WordReader& w) { r.areaTemplate.setNumberTemplate(std::string(w.next())); }},
    {"MAXGROUP", [](Run& r, std::string_view, WordReader& w) { r.areaTemplate.setGroup(std::string(w.next())); }},
    {"MAXSEAL", [](Run& r, std::string_view, WordReader&) { r.settings.echoSpecEnabled = true; }},
    {"MAXSQAEM", [](Run& r, std::string_view, WordReader&) { r.settings.echoDescEnabled = true; }},
    {"ECHOSPEC", [](Run& r, std::string_view t, WordReader& w) { handleEchoSpec(r, t, w); }},
    {"ECHOSDESC", [](Run& r, std::string_view t, WordReader&) { handleEchoDescription(r, t); }},
    {"MAXCTL", [](Run& r, std::string_view t, WordReader& w) { handleMaxCtl(r, t, w); }},
    {"MAXCTLFILE", [](Run& r, std::string_view, WordReader& w) { r.settings.maxCtlFile = w.next(); }},
    {"MSGAREACTL", [](Run& r, std::string_view, WordReader& w) { r.settings.msgAreaCtlFile = w.next(); }},
    {"TIMEDCFG", [](Run& r, std::string_view, WordReader& w) { r.settings.timedCfgFile = w.next(); }},
    {"GOLDEDCFG", [](Run& r, std::string_view, WordReader& w) { r.settings.goldedCfgFile = w.next(); }},
    {"MSGEDCFG", [](Run& r, std::string_view, WordReader& w) { r.settings.msgedCfgFile = w.next(); }},
    {"AREASBBSFILE", [](Run& r, std::string_view, WordReader& w) { r.settings.areasBbsFile = w.next(); }},
    {"AREADAT", [](Run& r, std::string_view, WordReader& w) { r.settings.areaDatFile = w.next(); }},
    {"LOCED", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.currentArea, AreaFlags::Loc, true); }},
    {"LOCEDALL", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.areaTemplate, AreaFlags::Loc, true); }},
    {"LOCEDNOT", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.currentArea, AreaFlags::Loc, false); }},
    {"LOCEDNOTALL", [](Run& r, std::string_view, WordReader&) { setFlagOn(r.areaTemplate, AreaFlags::Loc, false); }},
    {"FIDONA",
     [](Run& r, std::string_view, WordReader& w) {
       for (std::string_view name = w.next(); !name.empty(); name = w.next()) {
         r.settings.descriptionLists.emplace_back(name);
       }
     }},
    {"BBSFILE", [](Run& r, std::string_view, WordReader& w) { setMenuSettings(r, w); }},
    {"BATFILE", addBatchGroup},
};

}  // namespace

void readConfigurationFile(Run& run, const std::string& fileName) {
  LineReader reader;
  if (!reader.open(fileName) && !reader.open(resolveDosPath(fileName))) {
    console().out("\nERROR: " + fileName + " not opened! \n");
    endRun(1);
  }
  console().outLine("<Squish.Cfg>      Reading " + fileName + ".");
  std::string line;
  while (reader.next(line)) processLine(run, line);
  if (reader.failed()) {
    console().out("\nERROR: " + fileName + " could not be read to its end! \n");
    endRun(1);
  }
  commitCurrentArea(run);
  progressMeter().finish();
  console().out(run.settings.areasRead);
  console().out(" areas read.  ");
  console().out(run.settings.maximusAreas);
  console().outLine(" Maximus areas. ");
}

void processLine(Run& run, std::string_view line) {
  const std::string_view text = trimBlanks(line);
  if (text.empty()) return;
  dispatchDirective(run, text.front() == ';' ? text.substr(1) : text);
}

void dispatchDirective(Run& run, std::string_view text) {
  text = trimBlanks(text);
  WordReader words(text);
  const std::string keyword = toUpperAscii(words.next());
  for (const Directive& directive : kDirectives) {
    if (directive.keyword == keyword) {
      directive.handler(run, text, words);
      return;
    }
  }
}

}  // namespace varno
