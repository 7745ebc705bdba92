/*
 * Working-copy logic of an area record: new areas from a template, descriptions chosen by
 * priority, and the byte form the store keeps. writeSlot lays the fields out in one fixed order,
 * and readSlot, storedFormSize and the in-place helpers renameStored, locateStoredDescription and
 * peekStoredTag all walk that same order, so a change to it must be made in each. Every setter
 * calls touch(), clearing unchangedSinceLoad_ so the store can tell the copy differs from what it
 * loaded. readSlot can leave out texts a caller does not need, and a record reused across a walk
 * keeps its buffers.
 */
#include "areas/area_record.h"

#include <algorithm>

#include "platform/byte_codec.h"

namespace varno {

AreaRecord AreaRecord::fromTemplate(const AreaRecord& areaTemplate) {
  AreaRecord record;
  record.resetFrom(areaTemplate);
  return record;
}

void AreaRecord::resetFrom(const AreaRecord& areaTemplate) {
  *this = areaTemplate;
  nodeList_.clear();
  path_.clear();
  unchangedSinceLoad_ = false;
  // The new area's name and tag have not been offered to the store's indexes, so both count as
  // changed.
  nameChanged_ = tagChanged_ = true;
}

AreaKind AreaRecord::kind() const {
  // The first match wins: Net together with Echo gives Net, and no kind flag gives Local.
  if (has(AreaFlags::Bad)) return AreaKind::Bad;
  if (has(AreaFlags::Net)) return AreaKind::Net;
  if (has(AreaFlags::Echo)) return AreaKind::Echo;
  return AreaKind::Local;
}

std::string AreaRecord::quotedDescription() const {
  std::string quoted;
  appendQuotedDescription(quoted);
  return quoted;
}

void AreaRecord::appendQuotedDescription(std::string& out) const {
  // The index of the description's first character, just after the opening quote, so the replace
  // touches neither earlier text in out nor that quote. For example, out "x" and description a"b
  // give x"a'b".
  const std::size_t start = out.size() + 1;
  out += '"';
  out += description_;
  // Descriptions seldom hold a quote: a look for one is cheaper than a pass.
  if (description_.find('"') != std::string::npos) {
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '"', '\'');
  }
  out += '"';
}

void AreaRecord::setTag(std::string_view tag) {
  touch();
  tagChanged_ = true;
  tag_.assign(tag);
  // The tag becomes the description only while nothing of List priority or above is set. Because
  // equal priority replaces, a later setTag also renews a description that came from an earlier
  // tag.
  if (descPriority_ <= DescPriority::Tag) {
    descPriority_ = DescPriority::Tag;
    description_ = tag_;
  }
}

void AreaRecord::setDescription(std::string_view text, std::int16_t priority) {
  touch();
  // Equal priority replaces, so of two List descriptions the later wins; an empty text never
  // replaces one.
  if (priority >= descPriority_ && !text.empty()) {
    descPriority_ = priority;
    description_.assign(text);
  }
}

void AreaRecord::setRenum(std::int16_t days, std::int16_t max) {
  touch();
  if (days != 0) renumDays_ = days;
  if (max != 0) renumMax_ = max;
}

void AreaRecord::setOrigin(std::int16_t addressIndex, std::string_view text) {
  touch();
  if (addressIndex != 0) originAddress_ = addressIndex;
  if (!text.empty()) originText_.assign(text);
}

ExtraLines& AreaRecord::editExtraLines() {
  touch();
  // An empty list is kept apart from none: writeSlot then writes the marker 1 and a count of 0.
  if (!extraLines_) extraLines_.emplace();
  return *extraLines_;
}

void AreaRecord::removeExtraLine(std::string_view line) {
  touch();
  if (!extraLines_) return;
  const auto found = std::find(extraLines_->begin(), extraLines_->end(), line);
  if (found != extraLines_->end()) extraLines_->erase(found);
}

// Stored form: little-endian numbers and length-prefixed strings, in the order
// below. The extra lines are a 32-bit count followed by the lines as strings.
std::size_t AreaRecord::storedSize() const {
  // 26 bytes of fixed-size numbers: u32 flags, i16 level, u32 keys, two i16 renumbering values,
  // i16 origin address, i16 description priority, u16 file, u32 line and the i16 extra-lines
  // marker (4+2+4+2+2+2+2+2+4+2).
  std::size_t size = 26;
  for (const std::string* text :
       {&name_, &nodeList_, &originText_, &description_, &tag_, &path_, &group_, &numberTemplate_}) {
    size += storedStringSize(*text);
  }
  if (extraLines_) {
    size += 4;
    for (const std::string& line : *extraLines_) size += storedStringSize(line);
  }
  return size;
}

void AreaRecord::writeSlot(std::string& out) const {
  // Room for storedSize() bytes is taken at the end of out, and the char* form below writes into
  // it.
  writeSlot(ByteWriter::appending(out, storedSize()).position());
}

void AreaRecord::writeSlot(char* at) const {
  ByteWriter writer(at);
  writer.u32(flags_);
  writer.text(name_);
  writer.i16(privLevel_);
  writer.u32(keys_);
  writer.i16(renumDays_);
  writer.i16(renumMax_);
  writer.text(nodeList_);
  writer.i16(originAddress_);
  writer.text(originText_);
  writer.text(description_);
  writer.text(tag_);
  writer.i16(descPriority_);
  writer.text(path_);
  writer.text(group_);
  writer.text(numberTemplate_);
  writer.u16(definedInFile_);
  writer.u32(definedOnLine_);
  // The marker tells a reader whether a count and lines follow; a record with no list stores only
  // this 0.
  writer.i16(extraLines_ ? 1 : 0);
  if (extraLines_) {
    writer.u32(static_cast<std::uint32_t>(extraLines_->size()));
    for (const std::string& line : *extraLines_) writer.text(line);
  }
}

bool AreaRecord::readSlot(std::string_view in, std::uint16_t texts) {
  touch();
  ByteReader reader(in);
  // A text not asked for is passed over and left empty.
  const auto text = [&](std::uint16_t field, std::string& into) {
    if ((texts & field) != 0) {
      reader.text(into);
    } else {
      reader.skipText();
      into.clear();
    }
  };
  flags_ = reader.u32();
  text(StoredTexts::Name, name_);
  privLevel_ = reader.i16();
  keys_ = reader.u32();
  renumDays_ = reader.i16();
  renumMax_ = reader.i16();
  text(StoredTexts::NodeList, nodeList_);
  originAddress_ = reader.i16();
  text(StoredTexts::OriginText, originText_);
  text(StoredTexts::Description, description_);
  text(StoredTexts::Tag, tag_);
  descPriority_ = reader.i16();
  text(StoredTexts::Path, path_);
  text(StoredTexts::Group, group_);
  text(StoredTexts::NumberTemplate, numberTemplate_);
  definedInFile_ = reader.u16();
  definedOnLine_ = reader.u32();
  // When the lines are not asked for, they are left unread; this is harmless, since nothing is
  // stored after them.
  if (reader.i16() != 0 && (texts & StoredTexts::ExtraLines) != 0) {
    // A record decoded again and again (a walk) keeps its buffers.
    if (!extraLines_) extraLines_.emplace();
    const std::uint32_t count = reader.u32();
    // The count is capped at the input's byte count, so a damaged count cannot make more lines
    // than there are bytes.
    extraLines_->resize(std::min<std::size_t>(count, in.size()));
    for (std::string& line : *extraLines_) reader.text(line);
  } else {
    extraLines_.reset();
  }
  return reader.ok();
}

namespace {

// Passes over the fields of a stored form in the order writeSlot writes them,
// up to the description.
void skipToDescription(ByteReader& reader) {
  reader.u32();       // flags
  reader.skipText();  // name
  reader.i16();       // privilege level
  reader.u32();       // keys
  reader.i16();       // renumbering days
  reader.i16();       // renumbering maximum
  reader.skipText();  // node list
  reader.i16();       // origin address
  reader.skipText();  // origin text
}

// The size of the stored form at the start of `in`; 0 when it does not end
// within.
std::size_t storedFormSize(std::string_view in) {
  ByteReader reader(in);
  skipToDescription(reader);
  reader.skipText();  // description
  reader.skipText();  // tag
  reader.i16();       // description priority
  reader.skipText();  // path
  reader.skipText();  // group
  reader.skipText();  // numbering template
  reader.u16();       // defined in file
  reader.u32();       // defined on line
  if (reader.i16() != 0) {
    const std::uint32_t count = reader.u32();
    for (std::uint32_t i = 0; i < count && reader.ok(); ++i) reader.skipText();
  }
  // 0 as soon as any read ran short. The loop above stops once the reader fails, so a damaged
  // count is not walked in full.
  return reader.ok() ? reader.position() : 0;
}

}  // namespace

bool AreaRecord::renameStored(char* form, std::size_t room, std::string_view name) {
  const std::string_view in(form, room);
  const std::size_t size = storedFormSize(in);
  if (size == 0) return false;
  ByteReader reader(in);
  reader.u32();  // flags; the name follows
  const std::size_t nameAt = reader.position();
  reader.skipText();
  const std::size_t nameEnd = reader.position();
  const std::size_t newText = storedStringSize(name);
  // The form changes by the new name's stored size minus the old one's. For example, a 100-byte
  // form whose old name takes 5 bytes and whose new name takes 9 needs room for 104.
  if (size - (nameEnd - nameAt) + newText > room) return false;
  // memmove, because the tail overlaps its new place; it moves first, and the new name is then
  // written into the gap.
  std::memmove(form + nameAt + newText, form + nameEnd, size - nameEnd);
  ByteWriter(form + nameAt).text(name);
  return true;
}

bool AreaRecord::locateStoredDescription(std::string_view in, StoredDescription& where) {
  where.formSize = storedFormSize(in);
  if (where.formSize == 0) return false;
  ByteReader reader(in);
  skipToDescription(reader);
  where.textAt = reader.position();
  reader.view(where.text);
  where.textEnd = reader.position();
  reader.skipText();  // tag
  where.priorityAt = reader.position();
  where.priority = reader.i16();
  return reader.ok();
}

bool AreaRecord::peekStoredTag(std::string_view in, std::string_view& tag) {
  ByteReader reader(in);
  skipToDescription(reader);
  reader.skipText();  // description
  // Only the bytes up to the tag are checked; whether the rest of the form ends within in is not.
  return reader.view(tag);
}

std::string areaPlace(std::span<const std::string> configFiles, const AreaRecord& area) {
  std::string place;
  if (area.definedOnLine() != 0 && area.definedInFile() < configFiles.size()) {
    place = configFiles[area.definedInFile()] + ":" + std::to_string(area.definedOnLine()) + ": ";
  }
  return place + "area " + area.tag();
}

}  // namespace varno
