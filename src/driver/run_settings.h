// Everything the configuration files say that is not an area: file names, the
// address list, description lists, batch groups, menu settings and two gates.
// Filled while the files are read; the phases after reading only read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outputs/batch_files.h"
#include "platform/output_file.h"

namespace varno {

struct RunSettings {
  std::string maxCtlFile;
  std::string msgAreaCtlFile;
  std::string timedCfgFile;
  std::string goldedCfgFile;
  std::string msgedCfgFile;
  std::string areasBbsFile;
  std::string areaDatFile;
  std::string menuListFile;
  std::string menuTemplateFile;
  std::string menuExclusiveKeys;
  std::string menuSortOption;  // upper-cased
  std::vector<std::string> addresses;
  std::string defaultOrigin;
  std::vector<std::string> descriptionLists;
  std::vector<BatchGroup> batchGroups;
  bool echoSpecEnabled = false;
  bool echoDescEnabled = false;
  int maxVersion = 2;                  // MSGAREA.CTL for Maximus 2 or 3
  std::optional<LineEnd> lineEnds;     // of every file written; unset: CR LF, merged files as they were
  std::vector<std::string> configFiles;  // as named, in the order read; areas refer to them by index
  std::string menuDirectivePlace;        // "FILE:LINE" of the BBSFILE line in effect
};

}  // namespace varno
