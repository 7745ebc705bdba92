// The files one run writes, and the rules they are written by.
//
// Configuration outputs keep their previous copy as NAME.VRN before they are
// rewritten: the configured name is upper-cased (DOS names), a trailing dot is
// dropped, and the file's own name is split at its last dot into BASE and EXT;
// the backup is BASE.VRN in the same folder. The old file is never lost: it is
// linked (or copied) to the backup while the configured name keeps its old
// content, and the new content later replaces it in one step (OutputFile).
//
// No output may be one of the run's scratch files, and no two outputs may share
// a backup: the second would overwrite the first one's old content.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/output_file.h"

namespace varno {

struct BackedUpOutput {
  bool ok = false;          // false: leave the output alone; the reason was reported
  std::string outputName;   // the upper-cased configured name, for messages
  std::string outputPath;   // where the new content goes: the existing file, or the new name
  std::string backupPath;   // the backup on disk (an older one when nothing was saved now)
  std::string oldContentPath;  // what the output held: the backup, or in a dry run the output itself
};

class RunOutputs {
 public:
  // A dry run touches no file outside the scratch folder; with a diff, every
  // output's old and new content are compared (see reportChange).
  void setPreview(bool dryRun, bool diff, const std::string& scratchFolder);
  const OutputPreview& preview() const { return preview_; }

  // A file no output may be (the run's scratch files).
  void reserve(const std::string& path);

  // The line end configured for every file written; none: CR LF, but a file
  // rebuilt from an old one whose lines all end in LF alone keeps LF.
  void setLineEnds(std::optional<LineEnd> lineEnds) { lineEnds_ = lineEnds; }
  LineEnd lineEnd() const { return lineEnds_.value_or(LineEnd::Crlf); }
  LineEnd lineEndAfter(const std::string& oldFile) const;

  // Saves the existing output as BASE.VRN and completes the caller's console line
  // with "Saving '...' as '...'." or a bare line end. An output that may not be
  // written is reported and left alone.
  BackedUpOutput backupOutput(Console& console, const std::string& name);

  // Opens an output that has no backup (the menu file, batch files) at its
  // resolved path; false, with the reason reported under `name`, when it may not
  // be written or cannot be opened.
  bool open(Console& console, OutputFile& file, std::string_view name, const std::string& path,
            OutputFile::Mode mode);

  // Whether the file is an output this run has saved a backup of (and replaces).
  bool isBackedUpOutput(const std::string& path) const;

  // After an output's usual lines: in a dry run, a line saying "unchanged",
  // "new file" or "would change: +A -D lines"; with a diff, the unified diff.
  void reportChange(Console& console, const OutputFile& file) const;

 private:
  std::optional<std::string> refusal(const std::string& path) const;

  OutputPreview preview_;
  std::set<std::string> reserved_;                 // file identities
  std::optional<LineEnd> lineEnds_;
  struct BackupOwner {
    std::string outputIdentity;
    std::string outputName;  // as the console shows it
  };
  std::map<std::string, BackupOwner> backupsOf_;  // backup identity -> the output it keeps
};

// "ERROR: " with the output's name and the reason, on standard error.
void reportOutputError(Console& console, std::string_view name, std::string_view reason);

}  // namespace varno
