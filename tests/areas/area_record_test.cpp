/*
 * Tests of AreaRecord: its defaults, the priority rules for the description, how zero and empty
 * arguments leave renumbering and origin as they were, quoting, the kind read from the flags,
 * copying from a template, and the stored slot form. roundTrip and expectSameFields drive
 * writeSlot and readSlot and compare records by their written bytes rather than field by field.
 * The slot form must round-trip every field, hold texts of any length, and be refused when cut
 * short.
 */
#include "areas/area_record.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

// Writes the record's slot form and checks that storedSize predicts its length exactly, then reads
// the form into a fresh record; a failed read is reported, but the partly filled record is still
// returned.
AreaRecord roundTrip(const AreaRecord& record) {
  std::string form;
  record.writeSlot(form);
  EXPECT_EQ(form.size(), record.storedSize());
  AreaRecord back;
  EXPECT_TRUE(back.readSlot(form));
  return back;
}

// Two records count as equal when their slot forms match byte for byte, so every field writeSlot
// stores is compared and nothing else is.
void expectSameFields(const AreaRecord& a, const AreaRecord& b) {
  std::string formA, formB;
  a.writeSlot(formA);
  b.writeSlot(formB);
  EXPECT_EQ(formA, formB);
}

TEST(AreaRecord, FreshRecordHasTheDefaults) {
  const AreaRecord record;
  EXPECT_EQ(record.flags(), 0x31u);
  EXPECT_EQ(record.privLevel(), 1);
  EXPECT_EQ(record.keys(), 0u);
  EXPECT_EQ(record.numberTemplate(), "%g%#");
  EXPECT_EQ(record.recordNo(), 0);
  EXPECT_EQ(record.kind(), AreaKind::Local);
  EXPECT_FALSE(record.extraLines().has_value());
  // This is 42 plus the four characters of the default number template "%g%#", the same shape as
  // the sum in StoredFormRoundTripsEveryField, with no extra lines.
  EXPECT_EQ(record.storedSize(), 46u);
}

TEST(AreaRecord, DescriptionFollowsItsPriorities) {
  AreaRecord record;
  record.setTag("FIDO_SYSOP");
  EXPECT_EQ(record.description(), "FIDO_SYSOP");
  // A tag fills an empty description at priority 1.
  EXPECT_EQ(record.descPriority(), 1);
  record.setDescription("Sysop chat", 2);
  // An empty text is passed over even at a higher priority.
  record.setDescription("", 4);
  EXPECT_EQ(record.description(), "Sysop chat");
  // An equal priority replaces the text; a lower one, as the next step shows, does not.
  record.setDescription("Sysops only", 2);
  EXPECT_EQ(record.description(), "Sysops only");
  record.setDescription("lower", 1);
  EXPECT_EQ(record.description(), "Sysops only");
  // Once the description came from a higher priority, a new tag leaves it alone.
  record.setTag("OTHER");
  EXPECT_EQ(record.tag(), "OTHER");
  EXPECT_EQ(record.description(), "Sysops only");
}

TEST(AreaRecord, ZeroAndEmptyLeaveRenumAndOriginAsTheyAre) {
  AreaRecord record;
  record.setRenum(30, 500);
  // Only the zero days value is ignored; the maximum of 50 is still taken.
  record.setRenum(0, 50);
  EXPECT_EQ(record.renumDays(), 30);
  EXPECT_EQ(record.renumMax(), 50);
  record.setOrigin(2, "My BBS");
  record.setOrigin(0, "");
  EXPECT_EQ(record.originAddress(), 2);
  EXPECT_EQ(record.originText(), "My BBS");
  // -1 is not zero, so unlike 0 it replaces the address.
  record.setOrigin(-1, "");
  EXPECT_EQ(record.originAddress(), -1);
}

TEST(AreaRecord, QuotedDescriptionTurnsInnerDoubleQuotesIntoSingleOnes) {
  AreaRecord record;
  // An empty description still gives the two enclosing quotes.
  EXPECT_EQ(record.quotedDescription(), "\"\"");
  record.setDescription("say \"hi\" it's", 2);
  EXPECT_EQ(record.quotedDescription(), "\"say 'hi' it's\"");
  EXPECT_EQ(record.description(), "say \"hi\" it's");
}

TEST(AreaRecord, KindIsReadBackFromTheFlags) {
  // Bad together with Net reads as Bad, so Bad decides ahead of Net.
  const struct {
    std::uint32_t bits;
    AreaKind kind;
  } cases[] = {{0, AreaKind::Local},
               {AreaFlags::Echo, AreaKind::Echo},
               {AreaFlags::Net, AreaKind::Net},
               {AreaFlags::Bad, AreaKind::Bad},
               {AreaFlags::Bad | AreaFlags::Net, AreaKind::Bad}};
  for (const auto& c : cases) {
    AreaRecord record;
    record.setFlags(c.bits);
    EXPECT_EQ(record.kind(), c.kind);
  }
}

TEST(AreaRecord, FromTemplateCopiesAllButNodesAndPathAndOwnsItsExtraLines) {
  AreaRecord areaTemplate;
  areaTemplate.setGroup("A");
  areaTemplate.setPath("C:\\X");
  areaTemplate.setNodeList("1:2/3 ");
  areaTemplate.editExtraLines().push_back("STYLE QUOTE");
  AreaRecord copy = AreaRecord::fromTemplate(areaTemplate);
  EXPECT_EQ(copy.group(), "A");
  EXPECT_EQ(copy.path(), "");
  EXPECT_EQ(copy.nodeList(), "");
  // Lines added to either record afterwards stay in that one, so the copy holds its own list and
  // does not share the template's.
  areaTemplate.editExtraLines().push_back("LATER");
  copy.editExtraLines().push_back("MINE");
  EXPECT_EQ(*copy.extraLines(), (ExtraLines{"STYLE QUOTE", "MINE"}));
  EXPECT_EQ(*areaTemplate.extraLines(), (ExtraLines{"STYLE QUOTE", "LATER"}));
}

TEST(AreaRecord, StoredFormRoundTripsEveryField) {
  AreaRecord record;
  record.setFlags(0x1821);
  record.setName("A12");
  record.setPrivLevel(10);
  record.setKeys(0x80000101);
  record.setRenum(-3, 500);
  record.setNodeList("1:234/5 2:123/0 ");
  record.setOrigin(-1, "My BBS");
  record.setTag("FIDO_SYSOP");
  record.setDescription("Sysop chat", 3);
  record.setPath("C:\\MSG\\SYSOP");
  record.setGroup("E");
  record.setNumberTemplate("%t");
  // An empty extra line must come back too, not be dropped.
  record.editExtraLines() = {"STYLE QUOTE", ""};
  record.setDefinedAt(2, 123456);
  const AreaRecord back = roundTrip(record);
  expectSameFields(record, back);
  EXPECT_EQ(*back.extraLines(), (ExtraLines{"STYLE QUOTE", ""}));
  EXPECT_EQ(back.definedInFile(), 2);
  EXPECT_EQ(back.definedOnLine(), 123456u);
  // The sum is 42 plus the lengths of the texts set above: name 3, node list 16, origin 6, tag 10,
  // description 10, path 12, group 1 and number template 2. Then come 4, and 2 plus the length for
  // each extra line: 11 and 0.
  EXPECT_EQ(record.storedSize(), 42u + 3 + 16 + 6 + 10 + 10 + 12 + 1 + 2 + 4 + (2 + 11) + (2 + 0));
}

TEST(AreaRecord, TextsOfAnyLengthAreStoredWhole) {
  AreaRecord record;
  // 70000 is beyond what 16 bits can count, and each 65535-character extra line is the largest
  // length a 2-byte prefix, as in the sum above, can state.
  record.setNodeList(std::string(70000, 'n'));
  record.editExtraLines().assign(3, std::string(65535, 'x'));
  const AreaRecord back = roundTrip(record);
  EXPECT_EQ(back.nodeList().size(), 70000u);
  EXPECT_EQ(back.extraLines()->at(2).size(), 65535u);
}

TEST(AreaRecord, ATruncatedStoredFormIsRefused) {
  AreaRecord record;
  record.setTag("FIDO_SYSOP");
  std::string form;
  record.writeSlot(form);
  AreaRecord back;
  // One byte short is enough for readSlot to return false.
  EXPECT_FALSE(back.readSlot(std::string_view(form).substr(0, form.size() - 1)));
}

}  // namespace
}  // namespace varno
