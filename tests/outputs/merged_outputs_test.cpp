// The four merged outputs on disk: their line layouts, whole files, the DOS
// naming rule and what happens when an output cannot be replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "areas/area_classes.h"
#include "outputs/golded_cfg.h"
#include "outputs/max_ctl.h"
#include "outputs/merge_output.h"
#include "outputs/msged_cfg.h"
#include "outputs/timed_cfg.h"
#include "platform/text.h"
#include "platform/word_reader.h"
#include "outputs/output_folder_test.h"
#include "support/test_folder.h"

namespace varno {
namespace {

namespace fs = std::filesystem;
using testing::fileExists;
using testing::readFile;
using testing::writeFile;

// Builds one area record for the cases below. The description is set at MaxArea priority even when
// it is empty, and the expected lines show that an empty description is written as the tag
// (NETMAIL, LOC).
AreaRecord makeArea(const std::string& tag, const std::string& path, std::uint32_t flags,
                    const std::string& description = "") {
  AreaRecord area;
  area.setTag(tag);
  area.setPath(path);
  area.setFlags(flags);
  area.setDescription(description, DescPriority::MaxArea);
  return area;
}

// Short names for the two flags that nearly every case combines.
constexpr std::uint32_t kLoc = AreaFlags::Loc;
constexpr std::uint32_t kSquish = AreaFlags::SquishFormat;

// One area and the exact line that each of the three editor writers must produce for it.
struct LayoutCase {
  AreaRecord area;
  const char* timed;
  const char* msged;
  const char* golded;
};

// How the four cases read. The Squish flag selects "Squish", "-$" and the leading M in GoldED;
// without it they become Fido, nothing and F. The kind comes from Echo, Net or Bad: EchoArea/e/E,
// NetArea/mp/N with PVT, and LocalArea/l/L. Double quotes in a description become single quotes.
TEST(EditorAreaLines, LayoutsByKindAndFormat) {
  const LayoutCase cases[] = {
      {makeArea("FIDO_SYSOP", "C:\\MSG\\SYSOP", kLoc | AreaFlags::Echo | kSquish, "Sysops chat"),
       "EchoArea  \"Sysops chat\" FIDO_SYSOP C:\\MSG\\SYSOP -$",
       "Squish e  \"Sysops chat\" C:\\MSG\\SYSOP FIDO_SYSOP ",
       "Area  FIDO_SYSOP \"Sysops chat\" ME C:\\MSG\\SYSOP "},
      {makeArea("NETMAIL", "C:\\MSG\\NET", kLoc | AreaFlags::Net), "NetArea   \"NETMAIL\" NETMAIL C:\\MSG\\NET ",
       "Fido   mp \"NETMAIL\" C:\\MSG\\NET NETMAIL PVT ", "Area  NETMAIL \"NETMAIL\" FN C:\\MSG\\NET PVT"},
      {makeArea("BAD", "C:\\MSG\\BAD", kLoc | AreaFlags::Bad | kSquish, "Say \"hi\", it's"),
       "LocalArea \"Say 'hi', it's\" BAD C:\\MSG\\BAD -$", "Squish l  \"Say 'hi', it's\" C:\\MSG\\BAD BAD ",
       "Area  BAD \"Say 'hi', it's\" ML C:\\MSG\\BAD "},
      {makeArea("LOC", "C:\\L", kLoc), "LocalArea \"LOC\" LOC C:\\L ", "Fido   l  \"LOC\" C:\\L LOC ",
       "Area  LOC \"LOC\" FL C:\\L "},
  };
  for (const LayoutCase& c : cases) {
    // Tags each failure with the area's tag, since every case runs in the same test.
    SCOPED_TRACE(c.area.tag());
    EXPECT_EQ(timedAreaLine(c.area), c.timed);
    EXPECT_EQ(msgedAreaLine(c.area), c.msged);
    EXPECT_EQ(goldedAreaLine(c.area), c.golded);
  }
}

// The fixture makes the test folder the current directory, so the writers and readFile take bare
// names.
class MergedOutputTest : public testing::OutputFolderTest {
 protected:
  // Only FIDO_SYSOP and NETMAIL appear in the expected editor outputs. PASSED (pass-through) and
  // PRIVATE (no Loc flag) are left out, so each output has exactly two area lines.
  void commitSampleAreas() {
    store.commit(makeArea("FIDO_SYSOP", "C:\\MSG\\SYSOP", kLoc | AreaFlags::Echo | kSquish, "Sysops chat"));
    store.commit(makeArea("PASSED", "C:\\MSG\\PT", kLoc | AreaFlags::Echo | AreaFlags::PassThru));
    store.commit(makeArea("NETMAIL", "C:\\MSG\\NET", kLoc | AreaFlags::Net));
    store.commit(makeArea("PRIVATE", "C:\\MSG\\PRIV", AreaFlags::Echo));
  }

  // The folder's files, scratch files aside.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      // The size check comes first so that substr never gets a start past the end. Names shorter
      // than four characters are always kept, and the match is case-sensitive.
      if (name.size() < 4 || name.substr(name.size() - 4) != ".SWP") names.insert(name);
    }
    return names;
  }
};

using Writer = bool (*)(Console&, RunOutputs&, AreaStore&, const std::vector<std::string>&, const std::string&);

// A writer, the name it is given, what was on disk before, and the whole file it must leave.
struct WholeFileCase {
  const char* name;
  Writer write;
  const char* fileName;
  std::string old;
  std::string expected;
};

// Traced: in max.ctl the address block takes the place of the first Address line, later Address
// lines are dropped, ";Address" is kept and a final line end is added. Timed and msged put each
// block where its first owned line stood. GoldED has neither kind of line, so both blocks are
// appended. Every file keeps the old file's line ends.
TEST_F(MergedOutputTest, EachMemberRegeneratesItsBlocksInPlace) {
  commitSampleAreas();
  const std::vector<std::string> addresses = {"2:123/456", "2:123/456.1"};
  const WholeFileCase cases[] = {
      {"max.ctl", writeMaxCtl, "max.ctl",
       "System\n        Address 2:1/1   % main\n   ;Address 2:1/3\n        Address 2:1/2\nEchoArea X\nEnd System",
       "System\n Address 2:123/456\n Address 2:123/456.1\n   ;Address 2:1/3\nEchoArea X\nEnd System\n"},
      {"timed", writeTimedCfg, "timed.cfg",
       "; Timed\r\nADDRESS 9:9/9\r\nlocalarea \"x\" X C:\\X\r\nUserName Sysop\r\nEchoArea \"y\" Y C:\\Y\r\nBadArea B\r\n",
       "; Timed\r\n Address 2:123/456\r\n Address 2:123/456.1\r\n"
       "EchoArea  \"Sysops chat\" FIDO_SYSOP C:\\MSG\\SYSOP -$\r\nNetArea   \"NETMAIL\" NETMAIL C:\\MSG\\NET \r\n"
       "UserName Sysop\r\nBadArea B\r\n"},
      {"msged", writeMsgedCfg, "msged.cfg", "Name Sysop\nSquish e \"a\" C:\\A A\nfido l \"b\" C:\\B B\n\tAddress 9:9/9\n",
       "Name Sysop\nSquish e  \"Sysops chat\" C:\\MSG\\SYSOP FIDO_SYSOP \n"
       "Fido   mp \"NETMAIL\" C:\\MSG\\NET NETMAIL PVT \n Address 2:123/456\n Address 2:123/456.1\n"},
      {"golded appended", writeGoldedCfg, "golded.cfg", "AreaDef X\nAREAFILE Squish\n",
       "AreaDef X\nAREAFILE Squish\nAddress 2:123/456\nAddress 2:123/456.1\n"
       "Area  FIDO_SYSOP \"Sysops chat\" ME C:\\MSG\\SYSOP \nArea  NETMAIL \"NETMAIL\" FN C:\\MSG\\NET PVT\n"},
  };
  for (const WholeFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes by absolute path but reads by the bare name, which works because the fixture changed
    // the current directory.
    writeFile(folder.file(c.fileName), c.old);
    ASSERT_TRUE(c.write(console, outputs, store, addresses, c.fileName));
    EXPECT_EQ(readFile(c.fileName), c.expected);
    // The backup name is the name in upper case with its last three characters replaced, for
    // example timed.cfg becomes TIMED.CFG and then TIMED.VRN. It must hold the old bytes
    // unchanged.
    std::string backup = toUpperAscii(c.fileName);
    backup.replace(backup.size() - 3, 3, "VRN");
    EXPECT_EQ(readFile(backup), c.old);
  }
}

// With no old file and no backup, the output is created under the upper-case name with CRLF ends,
// and no backup file is made.
TEST_F(MergedOutputTest, FirstRunWritesTheBlocksOnly) {
  commitSampleAreas();
  ASSERT_TRUE(writeGoldedCfg(console, outputs, store, {"1:2/3"}, "golded.cfg"));
  EXPECT_EQ(readFile("GOLDED.CFG"), "Address 1:2/3\r\n"
                                    "Area  FIDO_SYSOP \"Sysops chat\" ME C:\\MSG\\SYSOP \r\n"
                                    "Area  NETMAIL \"NETMAIL\" FN C:\\MSG\\NET PVT\r\n");
  EXPECT_EQ(files(), (std::set<std::string>{"GOLDED.CFG"}));
}

// TIMED.cfg matches timed.cfg regardless of case, and the file keeps its spelling. The existing
// Timed.Vrn is found the same way and overwritten with the old content, and no second spelling of
// either file appears.
TEST_F(MergedOutputTest, NamesAreFoundAsOnDosAndKeepTheirSpelling) {
  writeFile(folder.file("timed.cfg"), "Address 9:9/9\nUserName Sysop\n");
  writeFile(folder.file("Timed.Vrn"), "older backup\n");
  ASSERT_TRUE(writeTimedCfg(console, outputs, store, {"1:2/3"}, "TIMED.cfg"));
  EXPECT_EQ(files(), (std::set<std::string>{"timed.cfg", "Timed.Vrn"}));
  EXPECT_EQ(readFile("timed.cfg"), " Address 1:2/3\nUserName Sysop\n");
  EXPECT_EQ(readFile("Timed.Vrn"), "Address 9:9/9\nUserName Sysop\n");
}

// MAX.CTL is missing, so the backup serves as the template. The backup itself is left as it was,
// and its LF ends carry over.
TEST_F(MergedOutputTest, AnOlderBackupIsTheTemplateWhenTheFileIsGone) {
  writeFile(folder.file("MAX.VRN"), "Name My BBS\nAddress 9:9/9\n");
  ASSERT_TRUE(writeMaxCtl(console, outputs, store, {"1:2/3"}, "max.ctl"));
  EXPECT_EQ(readFile("MAX.CTL"), "Name My BBS\n Address 1:2/3\n");
  EXPECT_EQ(readFile("MAX.VRN"), "Name My BBS\nAddress 9:9/9\n");
}

// Without a LINEENDS directive a rebuilt file keeps LF when every line of the
// old one ended so (a Unix Maximus reads no CR); with one, every file follows it.
TEST_F(MergedOutputTest, LineEndsFollowTheOldFileOrTheDirective) {
  // "Name X" has no line end, so not every line ended in LF and CRLF is used. A mixed file also
  // gets CRLF.
  const struct {
    const char* old;  // nothing: no old file
    std::optional<LineEnd> configured;
    const char* written;
  } cases[] = {
      {"Name X\nAddress 9:9/9\n", std::nullopt, "Name X\n Address 1:2/3\n"},
      {"Name X\r\nAddress 9:9/9\r\n", std::nullopt, "Name X\r\n Address 1:2/3\r\n"},
      {"Name X\nAddress 9:9/9\r\n", std::nullopt, "Name X\r\n Address 1:2/3\r\n"},
      {"Name X", std::nullopt, "Name X\r\n Address 1:2/3\r\n"},
      {nullptr, std::nullopt, " Address 1:2/3\r\n"},
      {"Name X\r\nAddress 9:9/9\r\n", LineEnd::Lf, "Name X\n Address 1:2/3\n"},
      {"Name X\nAddress 9:9/9\n", LineEnd::Crlf, "Name X\r\n Address 1:2/3\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // Both files are removed so that an earlier case's output or backup cannot become this case's
    // template.
    fs::remove(folder.file("MAX.CTL"));
    fs::remove(folder.file("MAX.VRN"));
    if (c.old) writeFile(folder.file("MAX.CTL"), c.old);
    // A fresh RunOutputs carries only this case's line-end setting.
    RunOutputs run;
    run.setLineEnds(c.configured);
    ASSERT_TRUE(writeMaxCtl(console, run, store, {"1:2/3"}, "MAX.CTL"));
    EXPECT_EQ(readFile("MAX.CTL"), c.written);
  }
}

// Each call must fail and touch nothing, and the final listing proves that no output, backup or
// other non-.SWP file was added.
TEST_F(MergedOutputTest, OutputsThatCannotBeReplacedAreLeftAsTheyWere) {
  writeFile(folder.file("config.vrn"), "Address 9:9/9\n");
  // The backup name of config.vrn is CONFIG.VRN, which the case-insensitive lookup finds as
  // config.vrn itself.
  EXPECT_FALSE(writeMaxCtl(console, outputs, store, {"1:2/3"}, "config.vrn"));
  EXPECT_EQ(readFile("config.vrn"), "Address 9:9/9\n");

  writeFile(folder.file("plain"), "a file, not a folder\n");
  // The folder part of the path is a plain file, so nothing can be created under it.
  EXPECT_FALSE(writeTimedCfg(console, outputs, store, {"1:2/3"}, "plain/timed.cfg"));

  // With no msged.cfg present, the writer turns to the backup as its template, and a directory
  // cannot be read as one.
  fs::create_directory("MSGED.VRN");  // a backup that cannot be read
  EXPECT_FALSE(writeMsgedCfg(console, outputs, store, {"1:2/3"}, "msged.cfg"));

  fs::create_directory("GOLDED.CFG");  // an output that is a folder
  EXPECT_FALSE(writeGoldedCfg(console, outputs, store, {"1:2/3"}, "golded.cfg"));

  EXPECT_EQ(files(), (std::set<std::string>{"config.vrn", "plain", "MSGED.VRN", "GOLDED.CFG"}));
}

// Root ignores permission bits; the immutable attribute stops it too.
class Immutable {
 public:
  // The attribute counts as set only if chattr exits with status 0. Its error output is silenced,
  // because failure simply leads to a skip.
  explicit Immutable(std::string path) : path_(std::move(path)) {
    set_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  // Removes the attribute only if this object set it, so that the test folder can be deleted
  // afterwards.
  ~Immutable() {
    if (set_) std::system(("chattr -i '" + path_ + "'").c_str());
  }
  bool set() const { return set_; }

 private:
  std::string path_;
  bool set_;
};

TEST_F(MergedOutputTest, AFileThatCannotBeReplacedKeepsItsContent) {
  writeFile(folder.file("TIMED.CFG"), "Address 9:9/9\n");
  // The file is locked after it is written and before the writer runs.
  const Immutable locked(folder.file("TIMED.CFG"));
  // chattr needs the privilege to set the immutable attribute and a file system that supports it.
  if (!locked.set()) GTEST_SKIP() << "chattr not available here";
  EXPECT_FALSE(writeTimedCfg(console, outputs, store, {"1:2/3"}, "timed.cfg"));
  EXPECT_EQ(readFile("TIMED.CFG"), "Address 9:9/9\n");
  // The backup is still made before the replacement fails, so the old content exists twice.
  EXPECT_EQ(readFile("TIMED.VRN"), "Address 9:9/9\n");
  EXPECT_EQ(files(), (std::set<std::string>{"TIMED.CFG", "TIMED.VRN"}));
}

TEST_F(MergedOutputTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  const std::string sub = folder.file("ro");
  writeFile(sub + "/MAX.CTL", "Address 9:9/9\n");
  // Locking the folder stops any file from being created in it, including the backup and any
  // scratch file.
  const Immutable locked(sub);
  if (!locked.set()) GTEST_SKIP() << "chattr not available here";
  EXPECT_FALSE(writeMaxCtl(console, outputs, store, {"1:2/3"}, "ro/max.ctl"));
  EXPECT_EQ(readFile(sub + "/MAX.CTL"), "Address 9:9/9\n");
  EXPECT_EQ(fs::directory_iterator(sub)->path().filename(), "MAX.CTL");
}

// Every line the sysop wrote outlives the merge, in its order and byte for byte.
struct SampleCase {
  const char* sample;
  Writer write;
  // Upper-case first words whose lines the writer owns and regenerates.
  std::vector<std::string_view> ownedWords;
  // Null when the writer produces no area lines, as for max.ctl.
  std::string (*format)(const AreaRecord&);
  // The prefix that addressLines puts before each address.
  const char* addressLayout;
};

// Splits on the separator. Text after the last separator becomes a final line, a trailing
// separator adds no empty line, and empty text gives no lines. For example, "a\n\nb" gives {"a",
// "", "b"}.
std::vector<std::string> splitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(end, from)) != std::string::npos; from = at + end.size()) {
    lines.push_back(text.substr(from, at - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

TEST_F(MergedOutputTest, RealWorldFilesKeepEveryLineThatIsNotOurs) {
  const std::string realWorld = VARNO_REALWORLD_DIR;
  if (!fs::exists(realWorld)) GTEST_SKIP() << "real-world data folder not present";
  commitSampleAreas();
  const std::vector<std::string> addresses = {"2:123/456", "2:123/456.1"};
  const SampleCase cases[] = {
      {"maximus303-sample-ctl/max.ctl", writeMaxCtl, {"ADDRESS"}, nullptr, " Address "},
      {"golded-plus-cfg/simple.cfg", writeGoldedCfg, {"ADDRESS", "AREA"}, goldedAreaLine, "Address "},
      {"golded-plus-cfg/advanced.cfg", writeGoldedCfg, {"ADDRESS", "AREA"}, goldedAreaLine, "Address "},
      {"msged-sample-cfg/sample.cfg", writeMsgedCfg, {"ADDRESS", "SQUISH", "FIDO"}, msgedAreaLine, " Address "},
      {"msged-sample-cfg/sample.cfg", writeTimedCfg, {"ADDRESS", "LOCALAREA", "ECHOAREA", "NETAREA"},
       timedAreaLine, " Address "},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.sample);
    const std::string old = readFile(realWorld + "/" + c.sample);
    writeFile(folder.file("SAMPLE.CFG"), old);
    RunOutputs run;  // each sample is a run of its own: SAMPLE.VRN is taken again
    ASSERT_TRUE(c.write(console, run, store, addresses, "SAMPLE.CFG"));

    std::set<std::string> generated;
    // The set of every line the writer may add: one address line per address, plus an area line
    // for each area that passes isEditorArea.
    for (const std::string& line : addressLines(c.addressLayout, addresses)) generated.insert(line);
    if (c.format != nullptr) {
      store.forEach([&](AreaRecord& area) {
        if (isEditorArea(area)) generated.insert(c.format(area));
      });
    }
    std::vector<std::string> kept;
    std::size_t ownedSeen = 0;
    for (const std::string& line : splitLines(old, "\n")) {
      // First words are compared in upper case, so "Address" and "ADDRESS" are both owned.
      const std::string word = toUpperAscii(firstWord(line));
      bool owned = false;
      for (std::string_view ownedWord : c.ownedWords) owned = owned || word == ownedWord;
      if (owned) {
        ++ownedSeen;
      } else {
        kept.push_back(line);
      }
    }
    std::vector<std::string> copied;
    std::size_t generatedSeen = 0;
    const bool crlf = old.find("\r\n") != std::string::npos;  // an old file of LF alone stays so
    for (const std::string& line : splitLines(readFile("SAMPLE.CFG"), crlf ? "\r\n" : "\n")) {
      if (generated.count(line)) {
        ++generatedSeen;
      } else {
        copied.push_back(line);
      }
    }
    // The sample must contain owned lines, so the test checks real replacement rather than a plain
    // copy.
    EXPECT_GT(ownedSeen, 0u);
    // Every generated line must turn up in the output.
    EXPECT_EQ(generatedSeen, generated.size());
    // The lines that are not owned must come through in the same order and byte for byte.
    EXPECT_EQ(copied, kept);
  }
}

}  // namespace
}  // namespace varno
