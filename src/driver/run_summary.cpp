/*
 * Prints the summary listing: the count of committed areas, then for each stored area its name,
 * its block lines in the given MSGAREA.CTL grammar, and its flag words.
 */
#include "driver/run_summary.h"

#include "areas/msgarea_ctl.h"

namespace varno {

std::string flagWords(const AreaRecord& area) {
  struct Word {
    const char* text;
    bool shown;
  };
  // Each word carries its trailing blank; NoLoc is shown when Loc is not set, the reverse of the
  // other flags.
  const Word words[] = {
      {"Publ ", area.has(AreaFlags::Publ)},         {"Priv ", area.has(AreaFlags::Priv)},
      {"RO ", area.has(AreaFlags::RO)},             {"PassThru ", area.has(AreaFlags::PassThru)},
      {"NoMax ", area.has(AreaFlags::NoMax)},       {"NoLoc ", !area.has(AreaFlags::Loc)},
      {"RealName ", area.has(AreaFlags::RealName)}, {"AnonOK ", area.has(AreaFlags::AnonOK)},
  };
  std::string text;
  for (const Word& word : words) {
    if (word.shown) text += word.text;
  }
  return text;
}

void printRunSummary(Console& out, AreaStore& store, std::int32_t areasRead, const MsgAreaGrammar& grammar) {
  out.out(areasRead);
  out.outLine(" areas were processed ");
  store.forEach([&](AreaRecord& area) {
    out.outLine("Area <" + area.name() + ">");
    // The block lines come from areaBlockLines, indented three blanks.
    for (const std::string& line : areaBlockLines(out, area, grammar)) out.outLine("   " + line);
    out.outLine();
    out.outLine("Flags : " + flagWords(area));
    out.outLine();
  });
}

}  // namespace varno
