// A test folder that is the current directory while the test runs, with an
// area store in it: the writers take names relative to where varno runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "areas/area_store.h"
#include "platform/run_outputs.h"
#include "support/captured_console.h"
#include "support/test_folder.h"

namespace varno::testing {

class OutputFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    store.open(".");
  }
  void TearDown() override {
    store.close();
    std::filesystem::current_path(previous_);
  }

  TestFolder folder;
  AreaStore store;
  CapturedConsole console;
  RunOutputs outputs;

 private:
  std::filesystem::path previous_;
};

}  // namespace varno::testing
