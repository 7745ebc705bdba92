// Keeping the previous copy of a configuration output as NAME.VRN before the
// output is rewritten. The configured name is upper-cased (DOS names), split at
// its last dot into BASE and EXT; the backup is BASE.VRN.
//
// The old file is never lost: it is linked (or copied) to the backup while the
// configured name keeps its old content, and the new content later replaces it
// in one step (OutputFile's Replace mode).
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace varno {

struct BackedUpOutput {
  bool ok = false;          // false: leave the output alone; the reason was reported
  std::string outputName;   // the upper-cased configured name, for messages
  std::string outputPath;   // where the new content goes: the existing file, or the new name
  std::string backupPath;   // the backup on disk (an older one when nothing was saved now)
};

// Saves the existing output as BASE.VRN and completes the caller's console line
// with "Saving '...' as '...'." or a bare line end.
BackedUpOutput backupOutput(Console& console, const std::string& name);

// "ERROR: " with the output's name and the reason, on standard error.
void reportOutputError(Console& console, std::string_view name, std::string_view reason);

}  // namespace varno
