#include "areas/msgarea_ctl.h"

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/fresh_output.h"

namespace varno {

namespace {

std::string_view kindLabel(AreaKind kind) {
  switch (kind) {
    case AreaKind::Echo:
      return "Echomail    ";
    case AreaKind::Net:
      return "Netmail     ";
    case AreaKind::Local:
    case AreaKind::Bad:
      break;
  }
  return "Local       ";
}

std::string accessText(const AreaRecord& area) {
  // Levels outside 0-11 are never stored; a damaged record falls back to the default.
  const PrivLevel level = isValidLevel(area.privLevel()) ? area.privLevel() : kDefaultLevel;
  std::string text(POrd2Name(level));
  if (area.keys() != 0) text += "/" + KSet2Tags(area.keys());
  return text;
}

void writeAreaBlock(Console& console, const AreaRecord& area, OutputFile& out) {
  out.writeLine("Area " + area.name());
  out.writeLine("");
  for (const std::string& line : areaBlockLines(console, area)) out.writeLine("  " + line);
  out.writeLine("");
  out.writeLine("End Area");
  out.writeLine("");
  out.writeLine("");
}

}  // namespace

std::vector<std::string> areaBlockLines(Console& console, const AreaRecord& area) {
  std::vector<std::string> lines;
  if (!area.tag().empty()) lines.push_back("MsgName     " + area.tag());
  if (!area.description().empty()) lines.push_back("MsgInfo     " + area.description());
  lines.push_back("MsgAccess   " + accessText(area));
  if (!area.path().empty()) lines.push_back(std::string(kindLabel(area.kind())) + area.path());
  lines.push_back(area.has(AreaFlags::SquishFormat) ? "Type        Squish " : "Type        *.Msg  ");
  if (area.renumDays() != 0) lines.push_back("Renum Days  " + std::to_string(area.renumDays()));
  if (area.renumMax() != 0) lines.push_back("Renum Max   " + std::to_string(area.renumMax()));
  const bool priv = area.has(AreaFlags::Priv);
  const bool publ = area.has(AreaFlags::Publ);
  if (priv && publ) {
    lines.push_back("Private and Public");
  } else if (priv) {
    lines.push_back("Private Only");
  } else if (publ) {
    lines.push_back("Public Only");
  } else {
    console.err("ERROR: Neither Public nor Private messages allowed?? ");
  }
  if (area.has(AreaFlags::RO)) lines.push_back("Read-Only");
  if (area.has(AreaFlags::RealName)) lines.push_back("Use Realname");
  if (area.has(AreaFlags::AnonOK)) lines.push_back("Anonymous OK");
  lines.push_back("Origin  " + std::to_string(area.originAddress()) + "  " + area.originText());
  if (area.extraLines()) lines.insert(lines.end(), area.extraLines()->begin(), area.extraLines()->end());
  return lines;
}

bool writeMsgAreaCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& fileName) {
  console.out("[MsgArea.Ctl]     ");
  return writeFreshOutput(console, outputs, fileName, [&](OutputFile& out) {
    std::int32_t visited = 0;
    std::int32_t written = 0;
    store.forEach([&](AreaRecord& area) {
      if (isWrittenForMaximus(area)) {
        ++written;
        writeAreaBlock(console, area, out);
      }
      if (visited % 10 == 0) console.meter().tick("  Memory ", freeMemoryK(), "K Areas ", written, visited % 20 == 0);
      ++visited;
    });
    return written;
  });
}

}  // namespace varno
