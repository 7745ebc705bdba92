/*
 * Works out the upper-cased output name and its BASE.VRN backup, both resolved through
 * resolveDosPath. When the output is an ordinary file, it is preserved under the backup name
 * before success is reported. preserveAs picks a unique name next to the backup with mkostemp,
 * hard-links or copies the current file there, and renames it over the backup. Any older backup is
 * therefore replaced in one step. Failures are printed through reportOutputError and leave ok
 * false.
 */
#include "platform/output_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos_path.h"
#include "platform/text.h"

namespace varno {

namespace {

// "a/b" gives "a", "/x" gives "/", and "x" gives ".".
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool copyContent(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // write may take fewer bytes than asked, so it loops until the chunk is done. A write of zero
    // counts as failure so the loop cannot spin forever.
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += wrote;
    }
  }
}

// Makes `backup` hold what `current` holds, replacing any older backup in one
// step; `current` itself is not touched. A hard link costs nothing; where the
// file system has none, the content is copied.
bool preserveAs(const std::string& current, const std::string& backup, std::string& reason) {
  // The temporary sits in the backup's folder so the final rename stays within one file system.
  std::string pattern = folderOf(backup) + "/.varno-backup-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = std::string("cannot create the backup: ") + std::strerror(errno);
    return false;
  }
  const std::string temporary = name.data();
  bool done = false;
  ::close(fd);
  ::unlink(temporary.c_str());
  // The file mkostemp made was closed and removed just above, because link fails on an existing
  // name. mkostemp serves only to pick an unused name.
  if (::link(current.c_str(), temporary.c_str()) == 0) {
    done = true;
  } else {
    const int in = ::open(current.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The copy is fsynced before the rename, so the backup never names partly written content.
    done = in >= 0 && out >= 0 && copyContent(in, out) && ::fsync(out) == 0;
    if (in >= 0) ::close(in);
    if (out >= 0 && ::close(out) != 0) done = false;
  }
  // rename replaces an older backup in one step.
  if (done && ::rename(temporary.c_str(), backup.c_str()) != 0) done = false;
  if (!done) {
    reason = std::string("cannot save the backup: ") + std::strerror(errno);
    ::unlink(temporary.c_str());
  }
  return done;
}

}  // namespace

void reportOutputError(Console& console, std::string_view name, std::string_view reason) {
  console.errLine("ERROR: " + std::string(name) + " not written: " + std::string(reason) + ". ");
}

BackedUpOutput backupOutput(Console& console, const std::string& name) {
  BackedUpOutput result;
  result.outputName = toUpperAscii(name);
  // "config.sys" gives base "CONFIG", ext "SYS" and backup "CONFIG.VRN". A name without a dot,
  // such as "AUTOEXEC", gets current "AUTOEXEC." with an empty ext.
  const auto dot = result.outputName.find_last_of('.');
  const std::string base = dot == std::string::npos ? result.outputName : result.outputName.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : result.outputName.substr(dot + 1);
  const std::string current = base + "." + ext;
  const std::string backup = base + ".VRN";

  result.outputPath = resolveDosPath(current);
  result.backupPath = resolveDosPath(backup);
  // An ext of VRN would make the output and its backup the same file.
  if (ext == "VRN") {
    console.outLine();
    reportOutputError(console, result.outputName, "its own name is the backup name");
    return result;
  }
  // When there is no ordinary file, nothing is saved and ok is still true.
  if (isOrdinaryFile(result.outputPath)) {
    console.outLine("Saving '" + current + "' as '" + backup + "'.");
    std::string reason;
    if (!preserveAs(result.outputPath, result.backupPath, reason)) {
      reportOutputError(console, result.outputName, reason);
      return result;
    }
  } else {
    console.outLine();
  }
  result.ok = true;
  return result;
}

}  // namespace varno
