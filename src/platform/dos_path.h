// File names as DOS sees them, on a case-sensitive file system: each component
// of a name is looked up as written first, then ignoring case; a trailing dot
// means the name without it. Components that do not exist keep the spelling
// given, so a new file is created under the name the program chose.
#pragma once

#include <string>

namespace varno {

std::string resolveDosPath(const std::string& name);

// True when the name (resolved as above) is an ordinary file.
bool isOrdinaryFile(const std::string& resolvedPath);

// One text per file as DOS sees it: the real path of the folder and the name in
// upper case without trailing dots, so that two names of one file compare equal.
std::string fileIdentity(const std::string& path);

}  // namespace varno
