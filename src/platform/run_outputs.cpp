/*
 * Prepares the run's output files. Names that are reserved for scratch files, or that are already
 * claimed in this run, are refused. An existing output is saved as its .VRN backup before it is
 * rewritten. The line end for a new file is chosen from an old one. Each output is opened through
 * OutputFile with the run's preview settings. backupsOf_ maps each backup's identity to the output
 * that claimed it, and both backupOutput and isBackedUpOutput read it.
 */
#include "platform/run_outputs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos_path.h"
#include "platform/interrupt_cleanup.h"
#include "platform/temporary_files.h"
#include "platform/text.h"

namespace varno {

namespace {

// Copies from each descriptor's current position to the end of input; true only once read returns
// 0. A zero-byte write counts as a failure, so the inner loop cannot spin.
bool copyContent(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += wrote;
    }
  }
}

// Gives the file a second, temporary name in the folder (a hard link); false
// where the file system has no hard links.
bool linkUnderTemporaryName(const std::string& file, const std::string& folder, std::string& temporary) {
  // The locked temporary only reserves a free name; it is unlinked and closed at once so that
  // link() can give the file that name, and link() fails if the name exists again by then.
  const int fd = createLockedTemporary(folder, kBackupPrefix, temporary);
  if (fd < 0) return false;
  ::unlink(temporary.c_str());
  ::close(fd);
  return ::link(file.c_str(), temporary.c_str()) == 0;
}

// Makes `backup` hold what `current` holds, replacing any older backup in one
// step; `current` itself is not touched. A hard link costs nothing; where the
// file system has none, the content is copied. Whatever the temporary name
// leads to is locked while it exists, so no other run takes it for a leftover.
bool preserveAs(const std::string& current, const std::string& backup, std::string& reason) {
  const int in = ::open(current.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    reason = std::string("cannot read it: ") + std::strerror(errno);
    return false;
  }
  ::flock(in, LOCK_EX | LOCK_NB);  // the link below names this file
  const std::string folder = folderOf(backup);
  std::string temporary;
  int slot = -1;
  bool done = false;
  {
    const DeferredInterrupts deferred;  // the temporary name is made and registered as one step
    done = linkUnderTemporaryName(current, folder, temporary);
    if (done) slot = registerTemporaryFile(temporary);
  }
  // No hard link: the content is copied into a fresh locked temporary and synced, so it is on disk
  // before it takes the backup name.
  if (!done) {
    int out = -1;
    {
      const DeferredInterrupts deferred;
      out = createLockedTemporary(folder, kBackupPrefix, temporary);
      if (out >= 0) slot = registerTemporaryFile(temporary);
    }
    done = out >= 0 && copyContent(in, out) && ::fsync(out) == 0;
    // A failing close also fails the copy.
    if (out >= 0 && ::close(out) != 0) done = false;
  }
  const DeferredInterrupts deferred;  // renamed and released as one step
  // rename replaces any older backup in one step; on any failure the temporary name is unlinked so
  // none is left behind.
  if (done && ::rename(temporary.c_str(), backup.c_str()) != 0) done = false;
  if (!done) {
    reason = std::string("cannot save the backup: ") + std::strerror(errno);
    if (!temporary.empty()) ::unlink(temporary.c_str());
  }
  releaseTemporaryFile(slot);
  ::close(in);
  return done;
}

}  // namespace

void reportOutputError(Console& console, std::string_view name, std::string_view reason) {
  console.errLine("ERROR: " + std::string(name) + " not written: " + std::string(reason) + ". ");
}

void RunOutputs::setPreview(bool dryRun, bool diff, const std::string& scratchFolder) {
  preview_.dryRun = dryRun;
  preview_.diff = diff;
  // Both a dry run and a diff need finish() to compare the contents: the first reports the change,
  // the second prints the diff.
  preview_.compare = dryRun || diff;
  preview_.scratchFolder = scratchFolder;
}

void RunOutputs::reportChange(Console& console, const OutputFile& file) const {
  if (!file.change()) return;
  if (preview_.dryRun) console.outLine(describeChange(*file.change()));
  if (preview_.diff) console.out(file.change()->unifiedDiff);
}

// Keyed by fileIdentity, the same key that refusal() looks up.
void RunOutputs::reserve(const std::string& path) { reserved_.insert(fileIdentity(path)); }

std::optional<std::string> RunOutputs::refusal(const std::string& path) const {
  if (reserved_.count(fileIdentity(path))) return "its name is that of a scratch file of this run";
  return std::nullopt;
}

BackedUpOutput RunOutputs::backupOutput(Console& console, const std::string& name) {
  BackedUpOutput result;
  result.outputName = toUpperAscii(name);
  std::string upper = result.outputName;
  while (!upper.empty() && upper.back() == '.') upper.pop_back();
  // The extension is the file's own: a dot in a folder name does not count.
  const auto slash = upper.find_last_of('/');
  const auto dot = upper.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string base = hasExtension ? upper.substr(0, dot) : upper;
  const std::string ext = hasExtension ? upper.substr(dot + 1) : "";
  // With no extension, current ends in a bare dot. Example: "notes.txt" gives "NOTES.TXT" and
  // "NOTES.VRN"; "dir.d/file" has no extension, since the dot is before the slash, and gives
  // "DIR.D/FILE." and "DIR.D/FILE.VRN".
  const std::string current = base + "." + ext;
  const std::string backup = base + ".VRN";

  result.outputPath = resolveDosPath(current);
  result.backupPath = resolveDosPath(backup);
  const auto refuse = [&](const std::string& reason) {
    console.outLine();
    reportOutputError(console, result.outputName, reason);
    return result;
  };
  // Such an output would be its own backup.
  if (ext == "VRN") return refuse("its own name is the backup name");
  if (const auto reason = refusal(result.outputPath)) return refuse(*reason);
  const std::string outputIdentity = fileIdentity(result.outputPath);
  // The claim stays even when saving fails below, so a later request for the same output is
  // refused too. An existing claim with the same output identity means this output was already
  // named; otherwise two outputs would share one backup.
  const auto [claim, claimed] =
      backupsOf_.emplace(fileIdentity(result.backupPath), BackupOwner{outputIdentity, result.outputName});
  if (!claimed) {
    if (claim->second.outputIdentity == outputIdentity) return refuse("it is already an output of this run");
    return refuse("its backup " + backup + " would replace the backup of " + claim->second.outputName +
                  " made in this run");
  }
  // Where the old content is read from afterwards: the backup in a real run, or the untouched
  // output itself in a dry run, which copies nothing.
  result.oldContentPath = result.backupPath;
  if (isOrdinaryFile(result.outputPath)) {
    console.outLine("Saving '" + current + "' as '" + backup + "'.");
    std::string reason;
    if (preview_.dryRun) {
      result.oldContentPath = result.outputPath;
    } else if (!preserveAs(result.outputPath, result.backupPath, reason)) {
      reportOutputError(console, result.outputName, reason);
      return result;
    }
  } else {
    console.outLine();
  }
  result.ok = true;
  return result;
}

// backupsOf_ is keyed by backup, so a lookup by output walks every claim.
bool RunOutputs::isBackedUpOutput(const std::string& path) const {
  const std::string identity = fileIdentity(path);
  for (const auto& [backup, owner] : backupsOf_) {
    if (owner.outputIdentity == identity) return true;
  }
  return false;
}

// An explicit setting wins. Otherwise the result is LF only when the old file has a line end and
// none of them is CR LF; a missing, unreadable or line-less file gives CR LF. previous carries
// across reads, so a CR that ends one buffer still pairs with an LF that starts the next. Example:
// "a\nb\n" gives Lf, and "a\nb\r\n" gives Crlf.
LineEnd RunOutputs::lineEndAfter(const std::string& oldFile) const {
  if (lineEnds_) return *lineEnds_;
  const int fd = ::open(oldFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LineEnd::Crlf;
  bool sawLineEnd = false;
  bool sawCrlf = false;
  char previous = '\0';
  char buffer[64 * 1024];
  for (ssize_t got; !sawCrlf && (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        sawLineEnd = true;
        if (previous == '\r') sawCrlf = true;
      }
      previous = buffer[i];
    }
  }
  ::close(fd);
  return sawLineEnd && !sawCrlf ? LineEnd::Lf : LineEnd::Crlf;
}

// A refused name is reported before anything is created; any open failure is reported under the
// given name with the reason OutputFile kept.
bool RunOutputs::open(Console& console, OutputFile& file, std::string_view name, const std::string& path,
                      OutputFile::Mode mode) {
  if (const auto reason = refusal(path)) {
    reportOutputError(console, name, *reason);
    return false;
  }
  if (!file.open(path, mode, lineEnd(), preview_)) {
    reportOutputError(console, name, file.error());
    return false;
  }
  return true;
}

}  // namespace varno
