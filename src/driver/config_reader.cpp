/*
 * Reads each configuration file line by line and routes every non-blank line to a handler by its
 * first word. readConfigurationFile opens the file, numbers its lines in run.lineNumber so
 * handlers can name their place, and commits the pending area when the file ends. processLine
 * trims the line and strips one leading ";" so commented-out directives still act;
 * dispatchDirective compares the keyword case-insensitively with kDirectives and calls the first
 * match. Handlers share the Run's settings, its current area and the template later areas start
 * from; a keyword with no entry is ignored.
 */
#include "driver/config_reader.h"

#include "driver/area_lines.h"
#include "driver/max_options.h"
#include "platform/dos_path.h"
#include "platform/line_reader.h"
#include "platform/run_error.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

// A handler gets the line's words, standing after the keyword; words.rest() is
// the line after the keyword.
using Handler = void (*)(Run& run, WordReader& words);

// One table entry: the keyword as it is compared and the function given the words after it.
struct Directive {
  std::string_view keyword;
  Handler handler;
};

// The arguments of a directive: the line after its keyword, blank-trimmed.
std::string_view arguments(const WordReader& words) { return trimBlanks(words.rest()); }

// The file, kind letters and filter words of a BATFILE line, each taken out of
// the arguments; what is left is the line format.
void addBatchGroup(Run& run, WordReader& words) {
  // The whole argument text is copied before any word is read, so each of the three words can be
  // erased from it and the remainder kept as the format with its inner blanks, e.g. "run.bat E
  // TAG* call %t" leaves the format "call %t".
  std::string rest(words.rest());
  std::string group[3];
  for (std::string& word : group) {
    word = words.next();
    eraseFirst(rest, word);
  }
  run.settings.batchGroups.push_back({group[0], group[1], group[2], std::string(trimBlanks(rest))});
}

void setMenuSettings(Run& run, WordReader& words) {
  RunSettings& settings = run.settings;
  // Recorded so later phases can name the BBSFILE line in their messages; a later BBSFILE line
  // replaces every one of these fields.
  settings.menuDirectivePlace = placeOfLine(run);
  settings.menuListFile = words.next();
  settings.menuTemplateFile = words.next();
  settings.menuExclusiveKeys = words.next();
  // Upper-cased so "numerical" and "NUMERICAL" read alike.
  settings.menuSortOption = toUpperAscii(words.next());
}

// "WARNING: FILE:LINE: " and the text, on standard error.
void warnAtLine(Run& run, std::string_view text) {
  run.console.errLine("WARNING: " + placeOfLine(run) + ": " + std::string(text));
}

void setMaxVersion(Run& run, WordReader& words) {
  const std::string word(words.next());
  if (word == "2" || word == "3") {
    // '2' or '3' minus '0' gives the number 2 or 3; the comparison is exact, so a word like "02"
    // falls to the warning.
    run.settings.maxVersion = word.front() - '0';
  } else {
    warnAtLine(run, "MAXVERSION '" + word + "' is not 2 or 3; MSGAREA.CTL keeps the Maximus 2 form.");
    // Any other word, or none, is reported and resets the value to 2, even when an earlier
    // MAXVERSION line chose 3.
    run.settings.maxVersion = 2;
  }
}

void setLineEnds(Run& run, WordReader& words) {
  const std::string_view written = words.next();
  // Compared in upper case so "lf" is accepted; the warning quotes the word as written.
  const std::string word = toUpperAscii(written);
  if (word == "CRLF" || word == "LF") {
    run.settings.lineEnds = word == "LF" ? LineEnd::Lf : LineEnd::Crlf;
  } else {
    warnAtLine(run, "LINEENDS '" + std::string(written) + "' is not CRLF or LF; line ends are as without it.");
    // Emptying the optional also undoes an earlier LINEENDS line.
    run.settings.lineEnds.reset();
  }
}

void addDescriptionLists(Run& run, WordReader& words) {
  // Every remaining word is a file name until the reader yields an empty word; names add to those
  // of earlier FIDONA lines.
  for (std::string_view name = words.next(); !name.empty(); name = words.next()) {
    run.settings.descriptionLists.emplace_back(name);
  }
}

// The directive table, in its order of comparison.
const Directive kDirectives[] = {
    {"ECHOAREA", [](Run& r, WordReader& w) { defineArea(r, w, AreaKind::Echo); }},
    {"LOCALAREA", [](Run& r, WordReader& w) { defineArea(r, w, AreaKind::Local); }},
    {"NETAREA", [](Run& r, WordReader& w) { defineArea(r, w, AreaKind::Net); }},
    {"BADAREA", [](Run& r, WordReader& w) { defineArea(r, w, AreaKind::Bad); }},
    {"ADDRESS", [](Run& r, WordReader& w) { addAddress(r, w); }},
    {"ORIGIN", [](Run& r, WordReader& w) { setDefaultOrigin(r, w); }},
    {"MAXOPT", [](Run& r, WordReader& w) { applyMaxOption(r.console, r.currentArea, arguments(w), placeOfLine(r)); }},
    {"MAXDEF", [](Run& r, WordReader& w) { applyMaxOption(r.console, r.areaTemplate, arguments(w), placeOfLine(r)); }},
    {"MAXUNDEF", [](Run& r, WordReader& w) { undoMaxOption(r.areaTemplate, arguments(w)); }},
    {"MAXALL", [](Run& r, WordReader&) { r.areaTemplate.setFlag(AreaFlags::NoMax, false); }},
    {"MAXNOTALL", [](Run& r, WordReader&) { r.areaTemplate.setFlag(AreaFlags::NoMax, true); }},
    {"MAXNOT", [](Run& r, WordReader&) { r.currentArea.setFlag(AreaFlags::NoMax, true); }},
    {"MAXAREA", handleMaxArea},
    {"MAXNUMBER", [](Run& r, WordReader& w) { r.areaTemplate.setNumberTemplate(std::string(w.next())); }},
    {"MAXGROUP", [](Run& r, WordReader& w) { r.areaTemplate.setGroup(std::string(w.next())); }},
    {"MAXSEAL", [](Run& r, WordReader&) { r.settings.echoSpecEnabled = true; }},
    {"MAXSQAEM", [](Run& r, WordReader&) { r.settings.echoDescEnabled = true; }},
    {"ECHOSPEC", handleEchoSpec},
    {"ECHOSDESC", handleEchoDescription},
    {"MAXCTL", handleMaxCtl},
    {"MAXCTLFILE", [](Run& r, WordReader& w) { r.settings.maxCtlFile = w.next(); }},
    {"MSGAREACTL", [](Run& r, WordReader& w) { r.settings.msgAreaCtlFile = w.next(); }},
    {"TIMEDCFG", [](Run& r, WordReader& w) { r.settings.timedCfgFile = w.next(); }},
    {"GOLDEDCFG", [](Run& r, WordReader& w) { r.settings.goldedCfgFile = w.next(); }},
    {"MSGEDCFG", [](Run& r, WordReader& w) { r.settings.msgedCfgFile = w.next(); }},
    {"AREASBBSFILE", [](Run& r, WordReader& w) { r.settings.areasBbsFile = w.next(); }},
    {"AREADAT", [](Run& r, WordReader& w) { r.settings.areaDatFile = w.next(); }},
    {"LOCED", [](Run& r, WordReader&) { r.currentArea.setFlag(AreaFlags::Loc, true); }},
    {"LOCEDALL", [](Run& r, WordReader&) { r.areaTemplate.setFlag(AreaFlags::Loc, true); }},
    {"LOCEDNOT", [](Run& r, WordReader&) { r.currentArea.setFlag(AreaFlags::Loc, false); }},
    {"LOCEDNOTALL", [](Run& r, WordReader&) { r.areaTemplate.setFlag(AreaFlags::Loc, false); }},
    {"FIDONA", addDescriptionLists},
    {"BBSFILE", setMenuSettings},
    {"BATFILE", addBatchGroup},
    {"MAXVERSION", setMaxVersion},
    {"LINEENDS", setLineEnds},
};

}  // namespace

void readConfigurationFile(Run& run, const std::string& fileName) {
  LineReader reader;
  // The name as given is tried first, then its DOS-path form; only when both fail does the run end
  // with status 1, the message going to standard output.
  if (!reader.open(fileName) && !reader.open(resolveDosPath(fileName))) {
    throw RunError(1, "\nERROR: " + fileName + " not opened! \n", MessageStream::Out);
  }
  Console& console = run.console;
  console.outLine("<Squish.Cfg>      Reading " + fileName + ".");
  // Handlers and placeOfLine take the file name and line number from the Run, so both are reset
  // for each file.
  run.fileName = fileName;
  run.settings.configFiles.push_back(fileName);
  run.lineNumber = 0;
  std::string_view line;
  while (reader.next(line)) {
    ++run.lineNumber;
    processLine(run, line);
  }
  // A read error ends the run even after lines were handled; the pending area is then not
  // committed.
  if (reader.failed()) {
    throw RunError(1, "\nERROR: " + fileName + " could not be read to its end! \n", MessageStream::Out);
  }
  // Commits the file's last area, which no later area line would commit.
  commitCurrentArea(run);
  console.meter().finish();
  // run.areasRead is not reset per file, so with several files these counts are running totals.
  console.out(run.areasRead);
  console.out(" areas read.  ");
  console.out(run.maximusAreas);
  console.outLine(" Maximus areas. ");
}

void processLine(Run& run, std::string_view line) {
  const std::string_view text = trimBlanks(line);
  if (text.empty()) return;
  // Only one ';' is removed: ";;ECHOAREA" keeps a ';' on its keyword and matches nothing, while ";
  // EchoArea" works because dispatchDirective trims again.
  dispatchDirective(run, text.front() == ';' ? text.substr(1) : text);
}

void dispatchDirective(Run& run, std::string_view text) {
  WordReader words(trimBlanks(text));
  const std::string_view keyword = words.next();
  // Linear scan in table order; the keyword must equal an entry as a whole word, so "MAXCTL" and
  // "MAXCTLFILE" never clash.
  for (const Directive& directive : kDirectives) {
    if (equalsIgnoringCaseAscii(keyword, directive.keyword)) {
      directive.handler(run, words);
      return;
    }
  }
}

}  // namespace varno
