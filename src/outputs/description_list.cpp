#include "outputs/description_list.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/free_memory.h"
#include "platform/line_reader.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<ListedDescription> parseDescriptionLine(std::string_view line) {
  const std::string_view word = firstWord(line);
  if (word.empty() || !isAsciiLetterOrDigit(word.front())) return std::nullopt;
  // Only blanks are trimmed: a tab after the tag stays part of the description.
  std::string rest(line);
  eraseFirst(rest, word);
  return ListedDescription{toUpperAscii(word), std::string(trimBlanks(rest))};
}

void readDescriptionList(Console& console, AreaStore& store, const std::string& fileName) {
  LineReader reader;
  if (!reader.open(fileName) && !reader.open(resolveDosPath(fileName))) {
    console.outLine("NA list: " + fileName + " not found. ");
    return;
  }
  console.outLine("<Fidonet.NA>      Reading " + fileName + ".");

  std::int32_t count = 0;
  std::string line;
  while (reader.next(line)) {
    console.meter().tick("  Memory ", freeMemoryK(), "K Descr's added. ", count, true);
    std::optional<ListedDescription> listed = parseDescriptionLine(line);
    if (!listed) continue;
    std::optional<AreaRecord> area = store.findByTag(listed->tag);
    if (!area) continue;
    ++count;
    area->setDescription(std::move(listed->description), DescPriority::List);
    store.release(std::move(*area));
  }
  const int readError = errno;
  console.meter().finish();
  console.out(count);
  console.outLine(" descriptions added.                    ");
  if (reader.failed()) {
    console.errLine("ERROR: NA list " + fileName + " could not be read to its end: " + std::strerror(readError) +
                      ". ");
  }
}

}  // namespace varno
