// Everything the configuration files say that is not an area: file names, the
// address list, description lists, batch groups, menu settings, two gates and
// two counts. Filled while the files are read, read-only afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  std::string menuSortOption;
  std::vector<std::string> addresses;
  std::string defaultOrigin;
  std::vector<std::string> descriptionLists;
  std::vector<std::string> batchList;  // four strings per BATFILE line
  bool echoSpecEnabled = false;
  bool echoDescEnabled = false;
  std::int32_t areasRead = 0;
  std::int32_t maximusAreas = 0;
};

}  // namespace varno
