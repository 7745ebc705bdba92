/*
 * Writes MSGAREA.CTL area blocks in the Maximus 2 or Maximus 3 grammar. MsgAreaCtlOutput is
 * visited with each area, writes a block for those isWrittenForMaximus accepts, and warns about
 * Maximus 3 text problems first. blockLines picks the grammar's line builders and hands each line
 * to an emitter with pair() and whole(): FileLines writes it indented into the file, SinkLines
 * passes it to a function for areaBlockLines and forEachAreaBlockLine. One caller-owned line
 * buffer is reused for every assembled line, so each line must be emitted before the next is
 * built.
 */
#include "areas/msgarea_ctl.h"

#include <functional>

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/fresh_output.h"
#include "platform/text.h"

namespace varno {

namespace {

// Padded to twelve columns like the other Maximus 2 keywords; Local and Bad both fall through to
// the local label.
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

// "Level[/keys]", the level named by Maximus 2's names or Maximus 3's class names.
template <typename LevelName>
void appendLevelAndKeys(std::string& line, const AreaRecord& area, LevelName levelName) {
  // Levels outside 0-11 are never stored; a damaged record falls back to the default.
  const PrivLevel level = isValidLevel(area.privLevel()) ? area.privLevel() : kDefaultLevel;
  // Level 5 with keys 0x101 gives "Priviledged/1A" for Maximus 2 and "Privil/1A" for Maximus 3.
  line += levelName(level);
  if (area.keys() != 0) {
    line += '/';
    line += KSet2Tags(area.keys());
  }
}

// Where a block's lines go: pair() makes a line of a keyword and a value,
// whole() takes a line made in the caller's buffer.
// Through a function, in one line buffer reused for every line.
struct SinkLines {
  // The caller's buffer: pair() overwrites it, so anything the caller built there must already
  // have been emitted.
  std::string& line;
  // Held by reference, so the function must outlive the SinkLines.
  const std::function<void(std::string_view)>& sink;
  void pair(std::string_view keyword, std::string_view value) const {
    line.assign(keyword);
    line += value;
    sink(line);
  }
  void whole(std::string_view text) const { sink(text); }
};

// Straight into the file, indented: a block is most of MSGAREA.CTL.
struct FileLines {
  OutputFile& out;
  std::string_view indent;
  void pair(std::string_view keyword, std::string_view value) const {
    out.write(indent);
    out.write(keyword);
    out.writeLine(value);
  }
  void whole(std::string_view text) const {
    out.write(indent);
    out.writeLine(text);
  }
};

// Only reports: the block is still written, with no access-kind line for Maximus 2 and neither Pub
// nor Pvt in the Maximus 3 Style line.
void reportNoMessageKind(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar) {
  console.errOwnLine(areaPlace(grammar.configFiles, area) + ": neither public nor private messages allowed");
  console.err("ERROR: Neither Public nor Private messages allowed?? ");
}

template <typename Lines>
void maximus2Lines(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar, std::string& line,
                   const Lines& emit) {
  if (!area.tag().empty()) emit.pair("MsgName     ", area.tag());
  if (!area.description().empty()) emit.pair("MsgInfo     ", area.description());
  line.assign("MsgAccess   ");
  appendLevelAndKeys(line, area, [](PrivLevel level) { return POrd2Name(level); });
  emit.whole(line);
  if (!area.path().empty()) emit.pair(kindLabel(area.kind()), area.path());
  // The format word sits in the keyword and the value is empty, so the line keeps its trailing
  // blank.
  emit.pair(area.has(AreaFlags::SquishFormat) ? "Type        Squish " : "Type        *.Msg  ", "");
  if (area.renumDays() != 0) emit.pair("Renum Days  ", std::to_string(area.renumDays()));
  if (area.renumMax() != 0) emit.pair("Renum Max   ", std::to_string(area.renumMax()));
  const bool priv = area.has(AreaFlags::Priv);
  const bool publ = area.has(AreaFlags::Publ);
  if (priv && publ) {
    emit.pair("Private and Public", "");
  } else if (priv) {
    emit.pair("Private Only", "");
  } else if (publ) {
    emit.pair("Public Only", "");
  } else {
    reportNoMessageKind(console, area, grammar);
  }
  if (area.has(AreaFlags::RO)) emit.pair("Read-Only", "");
  if (area.has(AreaFlags::RealName)) emit.pair("Use Realname", "");
  if (area.has(AreaFlags::AnonOK)) emit.pair("Anonymous OK", "");
  // Maximus 2 always gets an Origin line: the address index as a number, two blanks, then the
  // text, even when that is empty.
  line.assign("Origin  ");
  line += std::to_string(area.originAddress());
  line += "  ";
  line += area.originText();
  emit.whole(line);
}

// The ADDRESS entry at the area's origin index without its "@domain", or "."
// (the system's own choice) when the index is outside the list.
std::string_view primaryAddress(const AreaRecord& area, const std::vector<std::string>& addresses) {
  const auto index = area.originAddress();
  // Covers -1, which addressPosition returns for a -P address not in the list.
  if (index < 0 || static_cast<std::size_t>(index) >= addresses.size()) return ".";
  const std::string_view address = addresses[static_cast<std::size_t>(index)];
  // "1:2/3@net" gives "1:2/3"; without an '@' find returns npos and the whole address is kept.
  return address.substr(0, address.find('@'));
}

template <typename Lines>
void maximus3Lines(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar, std::string& line,
                   const Lines& emit) {
  if (!area.tag().empty()) emit.pair("Tag     ", area.tag());
  if (!area.description().empty()) emit.pair("Desc    ", area.description());
  line.assign("ACS     ");
  appendLevelAndKeys(line, area, [](PrivLevel level) { return POrd2Class(level); });
  emit.whole(line);
  if (!area.path().empty()) emit.pair("Path    ", area.path());
  line.assign("Style   ");
  line += area.has(AreaFlags::SquishFormat) ? "Squish" : "*.MSG";
  // A Bad area is written as Local, as in kindLabel.
  line += area.kind() == AreaKind::Echo ? " Echo" : area.kind() == AreaKind::Net ? " Net" : " Local";
  const bool priv = area.has(AreaFlags::Priv);
  const bool publ = area.has(AreaFlags::Publ);
  // Pub always comes before Pvt, so an area with both reads "... Pub Pvt".
  if (publ) line += " Pub";
  if (priv) line += " Pvt";
  if (!publ && !priv) reportNoMessageKind(console, area, grammar);
  if (area.has(AreaFlags::RO)) line += " ReadOnly";
  if (area.has(AreaFlags::RealName)) line += " RealName";
  if (area.has(AreaFlags::AnonOK)) line += " Anon";
  emit.whole(line);
  if (area.renumDays() != 0) emit.pair("Renum Days ", std::to_string(area.renumDays()));
  if (area.renumMax() != 0) emit.pair("Renum Max ", std::to_string(area.renumMax()));
  // Without a text of its own and with the first address, Maximus's default is right.
  if (!area.originText().empty() || area.originAddress() != 0) {
    line.assign("Origin  ");
    line += primaryAddress(area, grammar.addresses);
    // With index 1 naming "2:3/4@net" and text "Hi", the line is "Origin  2:3/4 . Hi".
    line += " .";
    if (!area.originText().empty()) {
      line += ' ';
      line += area.originText();
    }
    emit.whole(line);
  }
}

// Every line of the block, then the extra lines.
template <typename Lines>
void blockLines(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar, std::string& line,
                const Lines& emit) {
  // Only 3 selects the Maximus 3 grammar; any other value gets Maximus 2.
  if (grammar.maxVersion == 3) {
    maximus3Lines(console, area, grammar, line, emit);
  } else {
    maximus2Lines(console, area, grammar, line, emit);
  }
  if (area.extraLines()) {
    // Extra lines go out as they stand, after the generated ones, through whole(), so FileLines
    // still indents them.
    for (const std::string& extra : *area.extraLines()) emit.whole(extra);
  }
}

void writeAreaBlock(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar, OutputFile& out,
                    std::string& line) {
  // Maximus 3 lines are indented eight columns and each block is followed by one blank line.
  if (grammar.maxVersion == 3) {
    out.write("MsgArea ");
    out.writeLine(area.name());
    blockLines(console, area, grammar, line, FileLines{out, "        "});
    out.writeLine("End MsgArea");
    out.writeLine("");
    return;
  }
  // Maximus 2 blocks have blank lines after the header and before End Area, and two after it.
  out.write("Area ");
  out.writeLine(area.name());
  out.writeLine("");
  blockLines(console, area, grammar, line, FileLines{out, "  "});
  out.writeLine("");
  out.writeLine("End Area");
  out.writeLine("");
  out.writeLine("");
}

// What the Maximus 3 area compiler refuses (a "." separates divisions) or cuts
// (";" and "%" start a comment there).
void warnForMaximus3(Console& console, std::string_view fileName, const AreaRecord& area) {
  // The place is named by the upper-cased file name kept in shownName_.
  const auto warn = [&](const std::string& problem) {
    console.errLine("WARNING: " + std::string(fileName) + ": area " + area.name() + ": " + problem);
  };
  if (area.name().find('.') != std::string::npos) {
    warn("Maximus 3 refuses a \".\" in an area name (it separates divisions).");
  }
  const auto cut = [](std::string_view text) { return text.find_first_of(";%") != std::string_view::npos; };
  if (cut(area.description())) warn("Maximus 3 cuts the description at its \";\" or \"%\".");
  if (cut(area.originText())) warn("Maximus 3 cuts the origin at its \";\" or \"%\".");
}

}  // namespace

void forEachAreaBlockLine(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar, std::string& line,
                          const std::function<void(std::string_view)>& sink) {
  // SinkLines shares the same buffer, so the view the sink gets may change after it returns.
  blockLines(console, area, grammar, line, SinkLines{line, sink});
}

std::vector<std::string> areaBlockLines(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar) {
  std::vector<std::string> lines;
  std::string line;
  // Each view is copied, since the buffer it points into is reused for the next line.
  forEachAreaBlockLine(console, area, grammar, line, [&lines](std::string_view made) { lines.emplace_back(made); });
  return lines;
}

namespace {

// A block holds everything but the node list and what numbering is made of.
constexpr std::uint16_t kBlockTexts =
    StoredTexts::All & ~(StoredTexts::NodeList | StoredTexts::Group | StoredTexts::NumberTemplate);

class MsgAreaCtlOutput : public AreaOutput {
 public:
  // The grammar is copied into the output, so the caller's MsgAreaGrammar need not outlive it.
  MsgAreaCtlOutput(Console& console, RunOutputs& outputs, const std::string& fileName, const MsgAreaGrammar& grammar)
      : console_(console), outputs_(outputs), shownName_(toUpperAscii(fileName)), grammar_(grammar) {}

  bool start(const std::string& fileName) {
    console_.out("[MsgArea.Ctl]     ");
    // The label is printed before the file is started, so a failure message follows it on the same
    // line.
    return file_.start(console_, outputs_, fileName);
  }
  std::uint16_t texts() const override { return kBlockTexts; }
  void visit(const AreaRecord& area) override {
    if (isWrittenForMaximus(area)) {
      ++written_;
      if (grammar_.maxVersion == 3) warnForMaximus3(console_, shownName_, area);
      writeAreaBlock(console_, area, grammar_, file_.file(), line_);
    }
    // Ticks on visits 0, 10, 20 and so on, counting every area visited and not only those written;
    // its last argument is true on every twentieth visit.
    if (visited_ % 10 == 0) console_.meter().tick("  Memory ", freeMemoryK(), "K Areas ", written_, visited_ % 20 == 0);
    ++visited_;
  }
  bool end(Console& console) override { return file_.end(console, outputs_, written_); }

 private:
  Console& console_;
  RunOutputs& outputs_;
  const std::string shownName_;
  const MsgAreaGrammar grammar_;
  FreshOutput file_;
  std::string line_;
  std::int32_t visited_ = 0;
  std::int32_t written_ = 0;
};

}  // namespace

std::unique_ptr<AreaOutput> startMsgAreaCtl(Console& console, RunOutputs& outputs, const std::string& fileName,
                                            const MsgAreaGrammar& grammar) {
  auto output = std::make_unique<MsgAreaCtlOutput>(console, outputs, fileName, grammar);
  // start() has already reported the reason, so callers only see the null.
  if (!output->start(fileName)) return nullptr;
  return output;
}

}  // namespace varno
