// A store in a fresh folder with helpers to add Maximus areas of a level and keys.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "areas/area_store.h"
#include "platform/run_outputs.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno::testing {

class MenuStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { store.open(folder.path()); }
  void TearDown() override { store.close(); }

  // A listed Maximus area unless flags say otherwise (new records carry NoMax).
  void addArea(const std::string& name, char level, const std::string& keys = "",
               std::uint32_t flags = AreaFlags::Publ | AreaFlags::Echo) {
    AreaRecord record;
    record.setName(name);
    record.setTag("TAG" + name);
    record.setDescription("Area " + name, DescPriority::MaxArea);
    record.setPrivLevel(PTag2Ord(level));
    record.setKeys(KTags2Set(keys));
    record.setFlags(flags);
    store.commit(std::move(record));
  }

  TestFolder folder;
  AreaStore store;
  CapturedConsole console;
  RunOutputs outputs;
};

}  // namespace varno::testing
