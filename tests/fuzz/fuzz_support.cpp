/*
 * Gives the fuzz targets one scratch folder per process, made with mkdtemp under TMPDIR (or /tmp
 * when it is unset or empty) and removed when the process exits. Inputs are written into that
 * folder as files, and text is split into lines the way the line reader sees them. One area store
 * is kept open in the folder through StoreKeeper, which closes and reopens it once it holds too
 * many areas. checkRunError separates RunErrors that judge the input from those that come from the
 * scratch files, and aborts on the latter.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fstream>
#include <memory>

namespace varno::fuzz {

namespace {

class ScratchFolder {
 public:
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer of `pattern`;
  // if no folder can be made, no target can run, hence the abort.
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/varno-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("varno fuzz: cannot make a scratch folder");
      std::abort();
    }
    path_ = pattern;
  }
  // The error_code overload keeps remove_all from throwing while the process exits.
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

// As a function-local static, the folder is built on the first call and destroyed after every
// static built later, so stores opened in it close before it is removed.
const std::string& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path();
}

std::string writeScratchFile(std::string_view name, std::string_view content) {
  const std::string path = scratchFolder() + "/" + std::string(name);
  // A new file rather than a truncated one: truncating makes the file system
  // write the old content out first, which would cost more than the input.
  std::remove(path.c_str());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A scratch file that cannot be written is a fault of the harness, not of the input, so the
  // process aborts instead of going on.
  if (!file.flush()) {
    std::perror("varno fuzz: cannot write a scratch file");
    std::abort();
  }
  return path;
}

Console& quietConsole() {
  static Console console([](std::string_view) {}, [](std::string_view) {});
  return console;
}

// Example: "a\r\n\nb\r" gives "a", "" and "b\r". The final "\r" stays because no line feed follows
// it, and a trailing "\n" adds no empty last line because the loop stops once the text is empty.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// When open() throws, open_ stays false and the next call tries again; a RunError is checked and
// then rethrown to the caller.
AreaStore& StoreKeeper::ready() {
  try {
    if (open_ && store_.areaCount() > maxAreas_) {
      store_.close();
      open_ = false;
    }
    if (!open_) {
      store_.open(scratchFolder());
      open_ = true;
    }
  } catch (const RunError& error) {
    checkRunError(error);
    throw;
  }
  return store_;
}

AreaRecord sampleArea(const std::string& tag, const std::string& name) {
  AreaRecord area;
  area.setFlags(AreaFlags::Publ | AreaFlags::Echo | AreaFlags::Loc | AreaFlags::SquishFormat);
  area.setTag(tag);
  area.setName(name);
  area.setPath("/var/max/msg/" + tag);
  return area;
}

// Each name is taken from the count before the push, so the first tag gets "E1".
std::vector<AreaRecord> sampleAreas(std::initializer_list<const char*> tags) {
  std::vector<AreaRecord> areas;
  for (const char* tag : tags) areas.push_back(sampleArea(tag, "E" + std::to_string(areas.size() + 1)));
  return areas;
}

// The lambda runs on the first call only, so later calls use the areas of the first function they
// were given.
AreaStore& storeHolding(std::vector<AreaRecord> (*areas)()) {
  static AreaStore store;
  static StoreKeeper keeper(store, std::numeric_limits<std::int32_t>::max());
  static const bool filled = [&] {
    for (AreaRecord& area : areas()) keeper.ready().commit(std::move(area));
    return true;
  }();
  (void)filled;
  return keeper.ready();
}

// The two message fragments are the only RunErrors treated as program faults; every other RunError
// returns here as a verdict on the input.
void checkRunError(const RunError& error) {
  if (error.message().find("scratch file") != std::string::npos ||
      error.message().find("another run of VARNO") != std::string::npos) {
    std::fprintf(stderr, "varno fuzz: the area store failed: %s\n", error.message().c_str());
    std::abort();
  }
}

}  // namespace varno::fuzz

// Syncing a scratch file to disk makes nothing safer and takes longer than the
// rest of an input: the targets' own definition stands in for the C library's.
extern "C" int fsync(int) { return 0; }
