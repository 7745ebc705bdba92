/*
 * Tests of AreaStore, which keeps committed AreaRecords in scratch files inside a folder and
 * indexes them by tag and by name. The fixture opens a store in a fresh TestFolder before each
 * test and closes it after; commitArea adds a record, and tagsInWalkOrder collects tags through
 * forEach. The tests cover walk order, first-wins indexes, and the rule that only a commit, or the
 * release of a changed copy, reaches the disk. They also cover changes made during walks, records
 * far larger than usual, reading walks that decode chosen texts, naming and describing in place,
 * and the lifetime and exclusivity of the scratch files.
 */
#include "areas/area_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/run_error.h"
#include "support/test_folder.h"

namespace varno {
namespace {

using testing::fileExists;
using testing::TestFolder;

class AreaStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  // The name defaults to empty, and even an empty name is indexed, as
  // TheEmptyNameIsTakenOnceAnAreaWithoutNameIsCommitted relies on.
  void commitArea(const std::string& tag, const std::string& name = "") {
    AreaRecord record;
    record.setTag(tag);
    record.setName(name);
    store.commit(std::move(record));
  }

  std::vector<std::string> tagsInWalkOrder() {
    std::vector<std::string> tags;
    store.forEach([&](AreaRecord& record) { tags.push_back(record.tag()); });
    return tags;
  }

  TestFolder folder;
  AreaStore store;
};

TEST_F(AreaStoreTest, WalksInCommitOrder) {
  EXPECT_TRUE(tagsInWalkOrder().empty());
  // Tags out of alphabetical order show that the walk follows commit order, not the tag index.
  for (const char* tag : {"C", "A", "B"}) commitArea(tag);
  EXPECT_EQ(tagsInWalkOrder(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(store.areaCount(), 3);
}

TEST_F(AreaStoreTest, IndexesKeepTheFirstRecordOfAKey) {
  commitArea("DUP");
  commitArea("DUP");
  commitArea("dup");
  // Of two records with the same tag, the first committed keeps the index entry. Lookups are case
  // sensitive, and an empty key is never found, although both DUP records were committed with the
  // empty name.
  EXPECT_EQ(store.findByTag("DUP")->recordNo(), 1);
  EXPECT_EQ(store.findByTag("dup")->recordNo(), 3);
  EXPECT_FALSE(store.findByTag("Dup").has_value());
  EXPECT_FALSE(store.findByTag("").has_value());
  EXPECT_FALSE(store.findByName("").has_value());

  // Names set during forEach are written back and indexed; when every name is equal, the first
  // record wins again.
  store.forEach([](AreaRecord& record) { record.setName("01"); });
  EXPECT_TRUE(store.nameExists("01"));
  EXPECT_EQ(store.findByName("01")->recordNo(), 1);
}

TEST_F(AreaStoreTest, ANameSetDuringAWalkIsFoundByTheNextVisit) {
  for (int i = 0; i < 600; ++i) commitArea("T" + std::to_string(i));
  int visits = 0;
  store.forEach([&](AreaRecord& record) {
    // Each visit checks that the name given on the previous visit is already indexed, so forEach
    // must store each record before it moves on to the next, not only at the end of the 600.
    if (visits > 0) {
      EXPECT_TRUE(store.nameExists("N" + std::to_string(visits - 1)));
    }
    record.setName("N" + std::to_string(visits++));
  });
  EXPECT_EQ(visits, 600);
  EXPECT_EQ(store.findByName("N599")->tag(), "T599");
}

TEST_F(AreaStoreTest, OnlyAReleaseReachesTheDisk) {
  commitArea("A");
  // findByTag hands out a copy, so changing it leaves the stored record as it was until release.
  AreaRecord loaded = *store.findByTag("A");
  loaded.setDescription("changed", 2);
  EXPECT_EQ(store.load(1).description(), "A");
  store.release(std::move(loaded));
  EXPECT_EQ(store.load(1).description(), "changed");
}

TEST_F(AreaStoreTest, ReleasingAnUnchangedCopyWritesNothing) {
  commitArea("A");
  AreaRecord untouched = store.load(1);
  AreaRecord changed = store.load(1);
  changed.setDescription("new", 2);
  store.release(std::move(changed));
  // Releasing the unchanged copy after the changed one must not bring back the old text, so an
  // unchanged copy writes nothing.
  store.release(std::move(untouched));
  EXPECT_EQ(store.load(1).description(), "new");
}

TEST_F(AreaStoreTest, AChangeMadeToALaterRecordDuringAWalkIsSeenWhenTheWalkGetsThere) {
  for (int i = 0; i < 10; ++i) commitArea("T" + std::to_string(i));
  std::vector<std::string> seen;
  store.forEach([&](AreaRecord& record) {
    // While record 2 is visited, record 8 is patched through load and release. When the walk
    // reaches record 8, which is seen[7], it must show the patch, so the walk cannot work from
    // copies read before the change.
    if (record.recordNo() == 2) {
      AreaRecord later = store.load(8);
      later.setDescription("patched", 3);
      store.release(std::move(later));
    }
    seen.push_back(record.description());
  });
  EXPECT_EQ(seen[7], "patched");
}

TEST_F(AreaStoreTest, ADiscardedRecordNeverEntersTheIndexes) {
  AreaRecord discarded;
  discarded.setTag("FIDO");
  discarded.setName("X");
  // A record released without ever being committed has no place in the store: it gets no index
  // entries, and the next commit still becomes record 1.
  store.release(std::move(discarded));
  EXPECT_FALSE(store.findByTag("FIDO").has_value());
  EXPECT_FALSE(store.nameExists("X"));
  commitArea("FIDO");
  EXPECT_EQ(store.findByTag("FIDO")->recordNo(), 1);
  EXPECT_TRUE(tagsInWalkOrder() == std::vector<std::string>{"FIDO"});
}

TEST_F(AreaStoreTest, TheEmptyNameIsTakenOnceAnAreaWithoutNameIsCommitted) {
  EXPECT_FALSE(store.nameExists(""));
  commitArea("A");
  // nameExists sees the empty name even though findByName("") finds nothing, as
  // IndexesKeepTheFirstRecordOfAKey shows.
  EXPECT_TRUE(store.nameExists(""));
}

TEST_F(AreaStoreTest, LongKeysAreFoundExactly) {
  const std::string base(40, 'L');
  commitArea(base + "1");
  commitArea(base + "2");
  // Forty-one-character keys that differ only in their last character, and their common prefix,
  // must not be confused, so keys are compared in full.
  EXPECT_EQ(store.findByTag(base + "2")->recordNo(), 2);
  EXPECT_FALSE(store.findByTag(base).has_value());
}

TEST_F(AreaStoreTest, LargeRecordsAreStoredWholeAndSurviveLaterCommits) {
  commitArea("SMALL1");
  AreaRecord hub;
  hub.setTag("HUB");
  std::string links;
  for (int i = 0; i < 600; ++i) links += "2:5020/" + std::to_string(i) + " ";
  hub.setNodeList(links);
  store.commit(std::move(hub));
  for (int i = 0; i < 40; ++i) commitArea("AFTER" + std::to_string(i));

  // Numbering: SMALL1 is 1, HUB is 2, and the AFTER tags are 3 to 42. Record 3 is therefore
  // AFTER0, and its description grows here to 5000 characters.
  AreaRecord grown = store.load(3);
  grown.setDescription(std::string(5000, 'd'), 2);
  store.release(std::move(grown));
  for (int i = 0; i < 40; ++i) commitArea("LATER" + std::to_string(i));

  EXPECT_EQ(store.findByTag("HUB")->nodeList(), links);
  EXPECT_EQ(store.load(3).description(), std::string(5000, 'd'));
  int count = 0;
  store.forEach([&](AreaRecord& record) {
    ++count;
    if (record.tag() == "HUB") {
      EXPECT_EQ(record.nodeList(), links);
    }
    // The LATER tags take 43 to 82, so the last one is LATER39.
    if (record.recordNo() == 82) {
      EXPECT_EQ(record.tag(), "LATER39");
    }
  });
  EXPECT_EQ(count, 82);

  // Shrinking the large hub record back to one link must read back exactly as well.
  AreaRecord shrunk = store.load(2);
  shrunk.setNodeList("1:1/1 ");
  store.release(std::move(shrunk));
  EXPECT_EQ(store.load(2).nodeList(), "1:1/1 ");
}

// A reading walk decodes the texts asked for, an overflowing record's too, and
// leaves the others empty; numbers and flags are always there.
TEST_F(AreaStoreTest, AReadingWalkDecodesOnlyTheTextsAskedFor) {
  std::string links;
  for (int i = 0; i < 300; ++i) links += "2:5020/" + std::to_string(i) + " ";
  // One record is ordinary and one carries 300 links, so the reading walk meets both sizes.
  for (const std::string& nodes : {std::string("1:1/1 "), links}) {
    AreaRecord area;
    area.setTag("TAG" + std::to_string(nodes.size()));
    area.setPath("/msg/" + std::to_string(nodes.size()));
    area.setNodeList(nodes);
    area.setDescription("Described", DescPriority::List);
    area.setGroup("G");
    area.editExtraLines().push_back("Style Quote");
    area.setFlag(AreaFlags::Echo, true);
    store.commit(std::move(area));
  }
  std::vector<std::string> seen;
  store.forEachReading(StoredTexts::Tag | StoredTexts::Path, [&](const AreaRecord& area) {
    seen.push_back(area.tag() + " " + area.path());
    EXPECT_TRUE(area.has(AreaFlags::Echo));
    EXPECT_EQ(area.nodeList(), "");
    EXPECT_EQ(area.description(), "");
    EXPECT_EQ(area.group(), "");
    EXPECT_FALSE(area.extraLines().has_value());
  });
  // Each tag and path embeds its node list's length: 6 for "1:1/1 ", and the byte count of links
  // for the other.
  const std::string big = std::to_string(links.size());
  EXPECT_EQ(seen, (std::vector<std::string>{"TAG6 /msg/6", "TAG" + big + " /msg/" + big}));
  // Nothing was written back: a full walk still finds every text.
  store.forEach([&](AreaRecord& area) {
    EXPECT_EQ(area.description(), "Described");
    EXPECT_EQ(area.group(), "G");
    EXPECT_TRUE(area.extraLines().has_value());
  });
  EXPECT_EQ(store.load(2).nodeList(), links);
}

// Records that grow, shrink and move while walks, visits of chosen records and
// single loads go on: the store always gives back what was last released.
TEST_F(AreaStoreTest, KeepsEveryRecordThroughGrowthMovesAndWalks) {
  std::mt19937 random(20261213);
  // Sizes run from 0 to most, with one chance in 201 of adding 70000. The character follows from
  // the size, so a text read from the wrong record, or cut short, tends not to match.
  const auto text = [&](std::size_t most) {
    std::size_t size = std::uniform_int_distribution<std::size_t>(0, most)(random);
    // Now and then one larger than a window of cells.
    if (std::uniform_int_distribution<int>(0, 200)(random) == 0) size = 70000 + size;
    return std::string(size, static_cast<char>('a' + size % 26));
  };
  // Slot 0 is never used, so record n's description sits at index n.
  std::vector<std::string> expected(1);  // the description of record n
  const auto check = [&](const AreaRecord& area) {
    // The tag "T" plus the number ties each visited record to its own place.
    ASSERT_EQ(area.tag(), "T" + std::to_string(area.recordNo()));
    ASSERT_EQ(area.description(), expected[static_cast<std::size_t>(area.recordNo())]) << area.recordNo();
  };
  // Forty rounds rotate through four kinds of access by round % 4, and each round first commits up
  // to 120 new records.
  for (int round = 0; round < 40; ++round) {
    for (int i = std::uniform_int_distribution<int>(0, 120)(random); i > 0; --i) {
      AreaRecord area;
      area.setTag("T" + std::to_string(expected.size()));
      area.setDescription(text(60), DescPriority::List);
      expected.push_back(area.description());
      store.commit(area);
    }
    const auto count = static_cast<std::int32_t>(expected.size()) - 1;
    // With nothing committed yet there is nothing to visit.
    if (count == 0) continue;
    const auto pick = [&] { return std::uniform_int_distribution<std::int32_t>(1, count)(random); };
    switch (round % 4) {
      case 0:  // a walk that changes some records
        store.forEach([&](AreaRecord& area) {
          check(area);
          if (random() % 3 == 0) {
            area.setDescription(text(300), DescPriority::List);
            expected[static_cast<std::size_t>(area.recordNo())] = area.description();
          }
        });
        break;
      case 1: {  // visits of chosen records, most of a stretch or few
        std::vector<std::int32_t> chosen;
        // There are either as many picks as records, which covers most of the stretch, or about
        // one in twenty. Picks may repeat, and the check against chosen[i] requires each repeat to
        // be visited in its turn.
        const int wanted = random() % 2 == 0 ? count : count / 20 + 1;
        for (int i = 0; i < wanted; ++i) chosen.push_back(pick());
        std::sort(chosen.begin(), chosen.end());
        store.forEachOf(chosen, [&](AreaRecord& area, std::size_t i) {
          ASSERT_EQ(area.recordNo(), chosen[i]);
          check(area);
          area.setDescription(text(200), DescPriority::List);
          expected[static_cast<std::size_t>(area.recordNo())] = area.description();
        });
        break;
      }
      case 2:  // single loads and releases, of cells the last walk's windows may hold in part
        for (std::int32_t n = 1; n <= count; ++n) {
          if (random() % 2 == 0) continue;
          AreaRecord area = store.load(n);
          check(area);
          area.setDescription(text(400), DescPriority::List);
          expected[static_cast<std::size_t>(area.recordNo())] = area.description();
          store.release(std::move(area));
        }
        break;
      default:  // reading walks
        // The reading walk asks for exactly the two texts that check compares.
        store.forEachReading(StoredTexts::Tag | StoredTexts::Description, check);
        // The last committed tag must still map to its own number after all the moves.
        EXPECT_EQ(store.findByTag("T" + std::to_string(count))->recordNo(), count);
        break;
    }
  }
  int visited = 0;
  store.forEach([&](AreaRecord& area) {
    check(area);
    ++visited;
  });
  EXPECT_EQ(visited, static_cast<int>(expected.size()) - 1);
}

// Names given during a reading walk: short ones go into the cell, long ones
// move the record; every other field stays, and the index finds each name.
TEST_F(AreaStoreTest, NamesGivenDuringAReadingWalkAreStoredWhole) {
  std::string links;
  for (int i = 0; i < 8000; ++i) links += "2:5020/" + std::to_string(i) + " ";  // a cell larger than a window
  // The names include the empty name, a 300-character name and a 70000-character name next to
  // short ones, so both ways of storing a name are met.
  const std::vector<std::string> names = {"01", "", std::string(300, 'N'), "A1", std::string(70000, 'L'), "Z"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    AreaRecord area;
    area.setTag("T" + std::to_string(i));
    // Only record 4, index 3, carries the huge node list.
    area.setNodeList(i == 3 ? links : "1:1/1 ");
    area.setDescription("D" + std::to_string(i), DescPriority::List);
    area.editExtraLines().push_back("Style Quote");
    store.commit(std::move(area));
  }
  store.forEachReading(StoredTexts::Name, [&](const AreaRecord& area) {
    // storeName is called on the store being walked, from inside the reading walk, for the record
    // being visited.
    store.storeName(area.recordNo(), names[static_cast<std::size_t>(area.recordNo()) - 1]);
  });
  store.forEach([&](AreaRecord& area) {
    const auto i = static_cast<std::size_t>(area.recordNo()) - 1;
    EXPECT_EQ(area.name(), names[i]) << i;
    EXPECT_EQ(area.tag(), "T" + std::to_string(i));
    EXPECT_EQ(area.nodeList(), i == 3 ? links : "1:1/1 ");
    EXPECT_EQ(area.description(), "D" + std::to_string(i));
    ASSERT_TRUE(area.extraLines().has_value());
    EXPECT_EQ(*area.extraLines(), (ExtraLines{"Style Quote"}));
  });
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The empty name is skipped here because findByName never finds it; nameExists covers it
    // below.
    if (!names[i].empty()) {
      EXPECT_EQ(store.findByName(names[i])->recordNo(), static_cast<std::int32_t>(i) + 1);
    }
  }
  EXPECT_TRUE(store.nameExists(""));
}

// Descriptions given to most of a stretch go into the stored forms directly;
// the records must come out as visits calling setDescription leave them:
// higher priorities kept, empty texts passed over, the last of repeats winning.
TEST(AreaStoreDescriptions, GivenInPlaceAsVisitsWouldGiveThem) {
  // Both stores receive the same records. One is given descriptions by describeEach, the other by
  // forEachOf visits that call setDescription, and their full walks must agree line for line.
  testing::TestFolder folders[2];
  AreaStore stores[2];
  for (int s = 0; s < 2; ++s) stores[s].open(folders[s].path());
  std::mt19937 random(77);
  // One text in ten is empty, one in ten is 70000 characters, and the rest have 0 to 89.
  const auto text = [&] {
    const int kind = static_cast<int>(random() % 10);
    return kind == 0 ? std::string() : std::string(kind == 1 ? 70000 : random() % 90, static_cast<char>('a' + random() % 26));
  };
  for (int n = 1; n <= 600; ++n) {
    AreaRecord area;
    area.setTag("T" + std::to_string(n));
    area.setNodeList(std::string(random() % 60, 'n'));
    // Random starting priorities from 0 to 3 make the priority rule decide whether a later text is
    // taken.
    area.setDescription(text(), static_cast<std::int16_t>(random() % 4));
    if (n % 7 == 0) area.editExtraLines().push_back("Style Quote");
    for (AreaStore& store : stores) store.commit(area);
  }
  for (int round = 0; round < 30; ++round) {
    std::vector<std::int32_t> numbers;
    std::vector<std::string> texts;
    // Every third round spreads 20 numbers from `from` toward 600. The other rounds put 400
    // numbers, with repeats, into 420 records; since from is at most 180, from + 419 stays within
    // 600.
    const int count = round % 3 == 0 ? 20 : 400;
    const int from = static_cast<int>(random() % 180) + 1;  // the stretch ends by record 600
    const int span = round % 3 == 0 ? 600 - from : 420;
    for (int i = 0; i < count; ++i) numbers.push_back(from + static_cast<int>(random() % static_cast<unsigned>(span)));
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) texts.push_back(text());
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    stores[0].describeEach(numbers, views, DescPriority::List);
    stores[1].forEachOf(numbers, [&](AreaRecord& area, std::size_t i) { area.setDescription(texts[i], DescPriority::List); });
  }
  std::vector<std::string> seen[2];
  for (int s = 0; s < 2; ++s) {
    stores[s].forEach([&](AreaRecord& area) {
      seen[s].push_back(area.tag() + "|" + area.nodeList() + "|" + area.description() + "|" +
                        std::to_string(area.descPriority()) + "|" + std::to_string(area.extraLines().has_value()));
    });
    stores[s].close();
  }
  ASSERT_EQ(seen[0].size(), 600u);
  for (std::size_t i = 0; i < seen[0].size(); ++i) ASSERT_EQ(seen[0][i], seen[1][i]) << i;
}

TEST_F(AreaStoreTest, CountsBeyondSixteenBits) {
  // 40000 is more than the 32767 that a signed 16-bit count can hold.
  for (int i = 0; i < 40000; ++i) commitArea(std::to_string(i));
  EXPECT_EQ(store.areaCount(), 40000);
  EXPECT_EQ(store.findByTag("39999")->recordNo(), 40000);
  int visited = 0;
  store.forEach([&](AreaRecord&) { ++visited; });
  EXPECT_EQ(visited, 40000);
}

TEST(AreaStoreFiles, AreCreatedFreshAndDeletedAtClose) {
  TestFolder folder;
  testing::writeFile(folder.file("M_DATA.SWP"), "left over");
  testing::writeFile(folder.file("victim"), "keep");
  // Open meets a leftover data file and a symlink in place of a scratch file. The target must keep
  // its content afterwards, so open creates the files anew instead of writing through the link,
  // and close removes all three.
  ASSERT_EQ(::symlink(folder.file("victim").c_str(), folder.file("M_TIDX.SWP").c_str()), 0);
  AreaStore store;
  store.open(folder.path());
  for (const char* name : {"M_DATA.SWP", "M_NIDX.SWP", "M_TIDX.SWP"}) EXPECT_TRUE(fileExists(folder.file(name)));
  EXPECT_FALSE(store.findByTag("x").has_value());
  store.close();
  for (const char* name : {"M_DATA.SWP", "M_NIDX.SWP", "M_TIDX.SWP"}) EXPECT_FALSE(fileExists(folder.file(name)));
  EXPECT_EQ(testing::readFile(folder.file("victim")), "keep");
}

TEST(AreaStoreFiles, ASecondStoreInTheSameFolderIsRefusedAndTouchesNothing) {
  TestFolder folder;
  AreaStore first;
  first.open(folder.path());
  AreaRecord area;
  area.setTag("KEPT");
  first.commit(std::move(area));
  AreaStore second;
  try {
    second.open(folder.path());
    ADD_FAILURE() << "the second store opened";
  } catch (const RunError& error) {
    // The refused open throws RunError with status 1 and this exact message, and the first store's
    // records stay readable.
    EXPECT_EQ(error.status(), 1);
    EXPECT_EQ(error.message(), "ERROR: another run of VARNO is using the scratch files in this folder.\n");
  }
  EXPECT_EQ(first.findByTag("KEPT")->recordNo(), 1);
  first.close();
}

}  // namespace
}  // namespace varno
