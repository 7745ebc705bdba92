#include "areas/msgarea_ctl.h"

#include <functional>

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

void appendAccess(std::string& line, const AreaRecord& area) {
  // Levels outside 0-11 are never stored; a damaged record falls back to the default.
  const PrivLevel level = isValidLevel(area.privLevel()) ? area.privLevel() : kDefaultLevel;
  line += POrd2Name(level);
  if (area.keys() != 0) {
    line += '/';
    line += KSet2Tags(area.keys());
  }
}

void writeAreaBlock(Console& console, const AreaRecord& area, OutputFile& out, std::string& line) {
  out.write("Area ");
  out.writeLine(area.name());
  out.writeLine("");
  forEachAreaBlockLine(console, area, line, [&out](std::string_view blockLine) {
    out.write("  ");
    out.writeLine(blockLine);
  });
  out.writeLine("");
  out.writeLine("End Area");
  out.writeLine("");
  out.writeLine("");
}

}  // namespace

void forEachAreaBlockLine(Console& console, const AreaRecord& area, std::string& line,
                          const std::function<void(std::string_view)>& sink) {
  const auto emit = [&](std::string_view keyword, std::string_view value) {
    line.assign(keyword);
    line += value;
    sink(line);
  };
  if (!area.tag().empty()) emit("MsgName     ", area.tag());
  if (!area.description().empty()) emit("MsgInfo     ", area.description());
  line.assign("MsgAccess   ");
  appendAccess(line, area);
  sink(line);
  if (!area.path().empty()) emit(kindLabel(area.kind()), area.path());
  emit(area.has(AreaFlags::SquishFormat) ? "Type        Squish " : "Type        *.Msg  ", "");
  if (area.renumDays() != 0) emit("Renum Days  ", std::to_string(area.renumDays()));
  if (area.renumMax() != 0) emit("Renum Max   ", std::to_string(area.renumMax()));
  const bool priv = area.has(AreaFlags::Priv);
  const bool publ = area.has(AreaFlags::Publ);
  if (priv && publ) {
    emit("Private and Public", "");
  } else if (priv) {
    emit("Private Only", "");
  } else if (publ) {
    emit("Public Only", "");
  } else {
    console.err("ERROR: Neither Public nor Private messages allowed?? ");
  }
  if (area.has(AreaFlags::RO)) emit("Read-Only", "");
  if (area.has(AreaFlags::RealName)) emit("Use Realname", "");
  if (area.has(AreaFlags::AnonOK)) emit("Anonymous OK", "");
  line.assign("Origin  ");
  line += std::to_string(area.originAddress());
  line += "  ";
  line += area.originText();
  sink(line);
  if (area.extraLines()) {
    for (const std::string& extra : *area.extraLines()) sink(extra);
  }
}

std::vector<std::string> areaBlockLines(Console& console, const AreaRecord& area) {
  std::vector<std::string> lines;
  std::string line;
  forEachAreaBlockLine(console, area, line, [&lines](std::string_view made) { lines.emplace_back(made); });
  return lines;
}

bool writeMsgAreaCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& fileName) {
  console.out("[MsgArea.Ctl]     ");
  return writeFreshOutput(console, outputs, fileName, [&](OutputFile& out) {
    std::string line;
    std::int32_t visited = 0;
    std::int32_t written = 0;
    store.forEach([&](AreaRecord& area) {
      if (isWrittenForMaximus(area)) {
        ++written;
        writeAreaBlock(console, area, out, line);
      }
      if (visited % 10 == 0) console.meter().tick("  Memory ", freeMemoryK(), "K Areas ", written, visited % 20 == 0);
      ++visited;
    });
    return written;
  });
}

}  // namespace varno
