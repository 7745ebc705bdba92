// One message area: what the tosser's area line said, what the program's own
// directives added, and what later phases fill in (name, description). A record
// in memory is a working copy; the area store owns the stored form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "areas/levels_and_keys.h"
#include "platform/text.h"

namespace varno {

struct AreaFlags {
  static constexpr std::uint32_t Publ = 0x0001;
  static constexpr std::uint32_t Priv = 0x0002;
  static constexpr std::uint32_t RO = 0x0004;
  static constexpr std::uint32_t PassThru = 0x0008;
  static constexpr std::uint32_t NoMax = 0x0010;
  static constexpr std::uint32_t Loc = 0x0020;
  static constexpr std::uint32_t RealName = 0x0040;
  static constexpr std::uint32_t AnonOK = 0x0080;
  static constexpr std::uint32_t SquishFormat = 0x0800;
  static constexpr std::uint32_t Echo = 0x1000;
  static constexpr std::uint32_t Net = 0x2000;
  static constexpr std::uint32_t Bad = 0x4000;
  static constexpr std::uint32_t Defaults = Publ | NoMax | Loc;
};

enum class AreaKind { Local = 0, Net = 1, Echo = 2, Bad = 3 };

// Priority of the source of a description; a higher one is never overwritten by
// a lower one.
struct DescPriority {
  static constexpr std::int16_t None = 0;
  static constexpr std::int16_t Tag = 1;
  static constexpr std::int16_t List = 2;
  static constexpr std::int16_t EchoSpec = 3;
  static constexpr std::int16_t MaxArea = 4;
};

using ExtraLines = std::vector<std::string>;

// The texts of a stored record, for a decode that needs only some of them.
struct StoredTexts {
  static constexpr std::uint16_t Name = 1 << 0;
  static constexpr std::uint16_t NodeList = 1 << 1;
  static constexpr std::uint16_t OriginText = 1 << 2;
  static constexpr std::uint16_t Description = 1 << 3;
  static constexpr std::uint16_t Tag = 1 << 4;
  static constexpr std::uint16_t Path = 1 << 5;
  static constexpr std::uint16_t Group = 1 << 6;
  static constexpr std::uint16_t NumberTemplate = 1 << 7;
  static constexpr std::uint16_t ExtraLines = 1 << 8;
  static constexpr std::uint16_t All = (1 << 9) - 1;
};

class AreaRecord {
 public:
  AreaRecord() = default;

  // A new area from the template: every field but the node list and the path.
  static AreaRecord fromTemplate(const AreaRecord& areaTemplate);
  // The same in place, reusing this record's buffers.
  void resetFrom(const AreaRecord& areaTemplate);

  std::int32_t recordNo() const { return recordNo_; }
  std::uint32_t flags() const { return flags_; }
  bool has(std::uint32_t flag) const { return (flags_ & flag) != 0; }
  const std::string& name() const { return name_; }
  PrivLevel privLevel() const { return privLevel_; }
  KeySet keys() const { return keys_; }
  std::int16_t renumDays() const { return renumDays_; }
  std::int16_t renumMax() const { return renumMax_; }
  const std::string& nodeList() const { return nodeList_; }
  std::int16_t originAddress() const { return originAddress_; }
  const std::string& originText() const { return originText_; }
  const std::string& description() const { return description_; }
  const std::string& tag() const { return tag_; }
  std::int16_t descPriority() const { return descPriority_; }
  const std::string& path() const { return path_; }
  const std::string& group() const { return group_; }
  const std::string& numberTemplate() const { return numberTemplate_; }
  const std::optional<ExtraLines>& extraLines() const { return extraLines_; }
  // Where the area line stood: an index into the run's configuration files and
  // the line number from 1 (0: nowhere, as for a record made in a test).
  std::uint16_t definedInFile() const { return definedInFile_; }
  std::uint32_t definedOnLine() const { return definedOnLine_; }

  AreaKind kind() const;
  std::string quotedDescription() const;
  void appendQuotedDescription(std::string& out) const;
  std::size_t storedSize() const;

  void setFlags(std::uint32_t flags) {
    touch();
    flags_ = flags;
  }
  void setFlag(std::uint32_t flag, bool on) { setFlags(on ? (flags_ | flag) : (flags_ & ~flag)); }
  // Text setters copy into the record's own buffers, which a record reused
  // from area to area keeps.
  void setName(std::string_view name) {
    touch();
    nameChanged_ = true;
    name_.assign(name);
  }
  void setPrivLevel(PrivLevel level) {
    touch();
    privLevel_ = level;
  }
  void setKeys(KeySet keys) {
    touch();
    keys_ = keys;
  }
  void setNodeList(std::string_view nodes) {
    touch();
    nodeList_.assign(nodes);
  }
  // Adds a node to the list, and the blank that follows each.
  void appendNode(std::string_view node, bool upperCase = false) {
    touch();
    const std::size_t at = nodeList_.size();
    nodeList_.append(node);
    if (upperCase) {
      for (std::size_t i = at; i < nodeList_.size(); ++i) nodeList_[i] = toUpperAscii(nodeList_[i]);
    }
    nodeList_ += ' ';
  }
  void setOriginText(std::string_view text) {
    touch();
    originText_.assign(text);
  }
  void setPath(std::string_view path) {
    touch();
    path_.assign(path);
  }
  void setGroup(std::string_view group) {
    touch();
    group_.assign(group);
  }
  void setDefinedAt(std::uint16_t file, std::uint32_t line) {
    touch();
    definedInFile_ = file;
    definedOnLine_ = line;
  }
  void setNumberTemplate(std::string_view numberTemplate) {
    touch();
    numberTemplate_.assign(numberTemplate);
  }

  // The tag, and the tag as description while nothing better has been set.
  void setTag(std::string_view tag);
  // Taken when the text is not empty and the priority is not lower than the present one.
  void setDescription(std::string_view text, std::int16_t priority);
  // Zero leaves a value as it is.
  void setRenum(std::int16_t days, std::int16_t max);
  // An index of 0 and an empty text leave their field as it is.
  void setOrigin(std::int16_t addressIndex, std::string_view text);

  // The extra MSGAREA.CTL lines, created empty when the record has none.
  ExtraLines& editExtraLines();
  // Removes the first line equal to the text, if there is a list.
  void removeExtraLine(std::string_view line);

  // The stored form, appended to `out`; storedSize() bytes exactly.
  void writeSlot(std::string& out) const;
  // The same into room for storedSize() bytes at `at`.
  void writeSlot(char* at) const;
  // Fills the record from a stored form; false when the bytes do not hold one.
  // Texts left out of `texts` are left empty (and the extra lines absent).
  bool readSlot(std::string_view in, std::uint16_t texts = StoredTexts::All);
  // The tag alone, read in place from the start of a stored form; false when
  // the bytes end before it.
  static bool peekStoredTag(std::string_view in, std::string_view& tag);
  // Puts a new name into the stored form at the start of the `room` bytes at
  // `form`, moving what follows it; false, and nothing changed, when the form
  // would no longer fit or does not end within the room.
  static bool renameStored(char* form, std::size_t room, std::string_view name);
  // Where a stored form keeps its description (length included) and the
  // description's priority, and how long the form is.
  struct StoredDescription {
    std::size_t textAt = 0;
    std::size_t textEnd = 0;
    std::size_t priorityAt = 0;
    std::size_t formSize = 0;
    std::string_view text;
    std::int16_t priority = 0;
  };
  // False when the form does not end within `in`.
  static bool locateStoredDescription(std::string_view in, StoredDescription& where);

 private:
  friend class AreaStore;

  std::int32_t recordNo_ = 0;
  std::uint32_t flags_ = AreaFlags::Defaults;
  std::string name_;
  PrivLevel privLevel_ = kDefaultLevel;
  KeySet keys_ = 0;
  std::int16_t renumDays_ = 0;
  std::int16_t renumMax_ = 0;
  std::string nodeList_;
  std::int16_t originAddress_ = 0;
  std::string originText_;
  std::string description_;
  std::string tag_;
  std::int16_t descPriority_ = DescPriority::None;
  std::string path_;
  std::string group_;
  std::string numberTemplate_ = "%g%#";
  std::optional<ExtraLines> extraLines_;
  std::uint16_t definedInFile_ = 0;
  std::uint32_t definedOnLine_ = 0;

  void touch() { unchangedSinceLoad_ = false; }

  // Set by the store when it loads the record and cleared by every change, so
  // that releasing an unchanged copy costs nothing.
  bool unchangedSinceLoad_ = false;
  // Cleared by the store when it loads the record: a loaded record's name and
  // tag were offered to the indexes when it was released with them.
  bool nameChanged_ = true;
  bool tagChanged_ = true;
};

// "FILE:LINE: area TAG", for a message about the area in the form compilers
// use; without the file and line when the area was defined nowhere.
std::string areaPlace(std::span<const std::string> configFiles, const AreaRecord& area);

}  // namespace varno
