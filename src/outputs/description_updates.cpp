#include "outputs/description_updates.h"

#include <vector>

namespace varno {

namespace {

// An update: the record number and the line as its key, then the description.
// Updates wait in memory up to this much, then go to the file as a sorted run.
constexpr std::size_t kBatchBytes = 64 * 1024;
// The merge reads every run at once: their buffers share this much.
constexpr std::size_t kMergeBytes = 256 * 1024;
// Updates go to the store this many (or this many bytes) at a time.
constexpr std::size_t kApplyCount = 4096;
constexpr std::size_t kApplyBytes = 64 * 1024;

}  // namespace

DescriptionUpdates::DescriptionUpdates(const std::string& folder) : runs_(folder) {}

void DescriptionUpdates::add(std::int32_t recordNo, std::uint32_t line, std::string_view description) {
  RunFile::addRecord(batch_, static_cast<std::uint32_t>(recordNo), line, description.size()).raw(description);
  if (batch_.size() >= kBatchBytes) runs_.addRun(batch_);
}

void DescriptionUpdates::applyAll(AreaStore& store) {
  runs_.addRun(batch_);
  RunFile::Merger merger(runs_, kMergeBytes);
  // The texts are copied out of the merger's buffers, which move on.
  std::vector<std::int32_t> recordNos;
  std::string texts;
  std::vector<std::size_t> textEnds;
  std::vector<std::string_view> descriptions;
  const auto give = [&] {
    descriptions.clear();
    for (std::size_t i = 0; i < textEnds.size(); ++i) {
      const std::size_t from = i == 0 ? 0 : textEnds[i - 1];
      descriptions.push_back(std::string_view(texts).substr(from, textEnds[i] - from));
    }
    store.describeEach(recordNos, descriptions, DescPriority::List);
    recordNos.clear();
    texts.clear();
    textEnds.clear();
  };
  std::string_view update;
  while (merger.next(update)) {
    recordNos.push_back(static_cast<std::int32_t>(recordKey1(update)));
    texts += update.substr(RunFile::kKeySize);
    textEnds.push_back(texts.size());
    if (recordNos.size() >= kApplyCount || texts.size() >= kApplyBytes) give();
  }
  give();
}

}  // namespace varno
