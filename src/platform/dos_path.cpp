/*
 * Maps DOS-style names onto a case-sensitive tree. resolveDosPath walks the components from left
 * to right and trims trailing dots. It tests each joined path with lstat and, when the path is
 * absent, scans the folder for an entry equal ignoring case. Once a component matches nothing, the
 * rest are appended as written, without further lookups. fileIdentity builds the comparison text
 * from the folder's real path and the upper-cased name.
 */
#include "platform/dos_path.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <vector>

#include "platform/text.h"

namespace varno {

namespace {

// Empty components from repeated or trailing slashes are dropped, so "a//b/" gives ["a","b"]; a
// leading slash is lost here and is put back by resolveDosPath.
std::vector<std::string> splitComponents(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// "FILE.TXT.." gives "FILE.TXT"; a name of dots only, such as "...", has no non-dot character and
// is returned unchanged.
std::string withoutTrailingDots(const std::string& component) {
  if (component == "." || component == "..") return component;
  const auto last = component.find_last_not_of('.');
  return last == std::string::npos ? component : component.substr(0, last + 1);
}

bool entryExists(const std::string& path) {
  struct stat info;
  // lstat, so a symbolic link counts as present even when its target is missing.
  return ::lstat(path.c_str(), &info) == 0;
}

// The folder's entry whose name equals `component` ignoring case, if any.
bool findIgnoringCase(const std::string& folder, const std::string& component, std::string& found) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  bool matched = false;
  // The first matching entry in the directory's own order wins when several differ only in case.
  while (const dirent* entry = ::readdir(dir)) {
    if (equalsIgnoringCaseAscii(entry->d_name, component)) {
      found = entry->d_name;
      matched = true;
      break;
    }
  }
  ::closedir(dir);
  return matched;
}

std::string join(const std::string& folder, const std::string& component) {
  // An empty folder stands for a relative start, and "/" avoids a doubled slash: join("/", "x") is
  // "/x".
  if (folder.empty()) return component;
  if (folder == "/") return "/" + component;
  return folder + "/" + component;
}

}  // namespace

std::string resolveDosPath(const std::string& name) {
  if (name.empty()) return name;
  std::string resolved = name.front() == '/' ? "/" : "";
  bool stillExisting = true;
  for (const std::string& raw : splitComponents(name)) {
    std::string component = withoutTrailingDots(raw);
    // After one component is missing, the folders below cannot exist, so stillExisting skips every
    // later lookup.
    if (stillExisting && !entryExists(join(resolved, component))) {
      std::string found;
      if (findIgnoringCase(resolved, component, found)) {
        component = found;
      } else {
        stillExisting = false;
      }
    }
    resolved = join(resolved, component);
  }
  return resolved.empty() ? name : resolved;
}

bool isOrdinaryFile(const std::string& resolvedPath) {
  struct stat info;
  // stat follows links, so a link to an ordinary file counts; a missing name gives false.
  return ::stat(resolvedPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string fileIdentity(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "dir/a.txt." gives the folder "dir" and the name "a.txt."; "/x" gives "/"; "x" gives ".". When
  // realpath fails, the folder is used as given.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  char real[PATH_MAX];
  const std::string canonical = ::realpath(folder.c_str(), real) ? std::string(real) : folder;
  return canonical + "/" + toUpperAscii(withoutTrailingDots(name));
}

}  // namespace varno
