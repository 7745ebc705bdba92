// Everything the configuration files say that is not an area: file names, the
// address list, description lists, batch groups, menu settings and two gates.
// Filled while the files are read; the phases after reading only read it.
#pragma once

#include <string>
#include <vector>

#include "outputs/batch_files.h"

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
};

}  // namespace varno
