// The temporary files a run makes beside its outputs: ".varno-new-*" (an
// output's new content until it is complete) and ".varno-backup-*" (a backup
// until it takes its name). Each is locked (flock) for as long as a run works on
// it, so a leftover whose lock can be taken belongs to no live run.
#pragma once

#include <string>
#include <string_view>

namespace varno {

inline constexpr std::string_view kNewFilePrefix = ".varno-new-";
inline constexpr std::string_view kBackupPrefix = ".varno-backup-";

// The folder part of a path ("." when there is none).
std::string folderOf(const std::string& path);

// Creates an empty file named prefix + a unique suffix in the folder and locks
// it. The descriptor, or -1 with errno set; `path` receives the name.
int createLockedTemporary(const std::string& folder, std::string_view prefix, std::string& path);

// Creates a file in the folder that has no name at all, so that nothing is left
// of it however the run ends; read and written through the descriptor. -1 with
// errno set when it cannot.
int createUnnamedFile(const std::string& folder);

// Deletes every file of the two temporary patterns in the folder that no live
// run holds locked. Anything else, and anything it cannot lock, stays.
void removeStaleTemporaries(const std::string& folder);

}  // namespace varno
