// What the fuzz targets share. Every file they make goes into one scratch
// folder per process under ${TMPDIR:-/tmp}, never into the repository or the
// current folder; the console throws everything away; the one area store of the
// process is opened there once and emptied now and then, since opening a store
// costs far more than one input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_error.h"

namespace varno::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

const std::string& scratchFolder();

// Writes the content to NAME in the scratch folder and returns its path.
std::string writeScratchFile(std::string_view name, std::string_view content);

Console& quietConsole();

// The lines as the line reader gives them: cut at line feeds, a carriage return
// before one dropped, a last line without a line end kept.
std::vector<std::string_view> linesOf(std::string_view text);

// Opens the store in the scratch folder on first use and empties it (closes and
// opens it anew) once it holds more than `maxAreas` areas. One per process: the
// folder takes one store at a time.
class StoreKeeper {
 public:
  StoreKeeper(AreaStore& store, std::int32_t maxAreas) : store_(store), maxAreas_(maxAreas) {}
  AreaStore& ready();

 private:
  AreaStore& store_;
  std::int32_t maxAreas_;
  bool open_ = false;
};

// A stored echo area as the reader and numbering leave it: a Maximus area with
// a name, described by its tag only.
AreaRecord sampleArea(const std::string& tag, const std::string& name);

// Such areas for the tags, named E1, E2, ...
std::vector<AreaRecord> sampleAreas(std::initializer_list<const char*> tags);

// The process's store, given the areas (committed in order: records 1, 2, ...)
// on first use; a target may change them but adds none.
AreaStore& storeHolding(std::vector<AreaRecord> (*areas)());

// A RunError is a verdict on the input, except from the scratch files: those the
// program made itself, so a failure there is a fault of the program.
void checkRunError(const RunError& error);

}  // namespace varno::fuzz
