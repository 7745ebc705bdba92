// Runs every case folder under cases/ through the real binary, in a fresh
// temporary folder, and compares the exit status, the console and the files
// byte for byte.
//
// A case folder holds:
//   args              the command-line arguments, one per line (may be missing)
//   file_size_limit   the largest file the run may write, in bytes (may be missing)
//   input/            files copied into the run's folder before the run
//   expected/status   the exit status (0 when missing)
//   expected/stdout   standard output, progress texts removed (empty when missing)
//   expected/stderr   standard error (empty when missing)
//   expected/files/   files the run must leave with exactly these bytes
//   expected/deleted  input files the run must delete, one name per line
// After the run the folder must hold the input files and the expected files and
// nothing else (no scratch or temporary file, however the run ended); input
// files that are not expected files must be unchanged.
// "${REALWORLD}" in args, input files and expected texts stands for the real-world
// data folder (the program names the files it reads on the console).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/console_text.h"
#include "support/run_binary.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;
using varno::testing::readFile;
using varno::testing::RunOutcome;
using varno::testing::runVarno;
using varno::testing::TestFolder;
using varno::testing::withoutProgressText;
using varno::testing::writeFile;

namespace {

const std::string kPlaceholder = "${REALWORLD}";

std::string substituted(std::string text) {
  for (std::size_t at; (at = text.find(kPlaceholder)) != std::string::npos;) {
    text.replace(at, kPlaceholder.size(), VARNO_REALWORLD_DIR);
  }
  return text;
}

std::map<std::string, std::string> filesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).string()] = readFile(entry.path().string());
    }
  }
  return files;
}

std::vector<std::string> argumentsOf(const fs::path& caseDir) {
  std::vector<std::string> args;
  const std::string text = readFile((caseDir / "args").string());
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      args.push_back(substituted(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) args.push_back(substituted(line));
  return args;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(VARNO_E2E_CASES)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, MatchesExpectedConsoleAndFiles) {
  const fs::path caseDir = fs::path(VARNO_E2E_CASES) / GetParam();
  const auto inputs = filesBelow(caseDir / "input");
  const auto mentionsRealWorld = [](const std::string& text) { return text.find(kPlaceholder) != std::string::npos; };
  if (!fs::exists(VARNO_REALWORLD_DIR) &&
      (mentionsRealWorld(readFile((caseDir / "args").string())) ||
       std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) { return mentionsRealWorld(input.second); }))) {
    GTEST_SKIP() << "real-world data folder not present";
  }
  TestFolder work;
  for (const auto& [name, content] : inputs) writeFile(work.file(name), substituted(content));

  varno::testing::RunLimits limits;
  if (const std::string limit = readFile((caseDir / "file_size_limit").string()); !limit.empty()) {
    limits.fileSizeLimit = std::stol(limit);
  }
  const RunOutcome outcome = runVarno(work.path(), argumentsOf(caseDir), limits);

  const fs::path expected = caseDir / "expected";
  const std::string statusText = readFile((expected / "status").string());
  EXPECT_EQ(outcome.status, statusText.empty() ? 0 : std::stoi(statusText));
  EXPECT_EQ(withoutProgressText(outcome.out), substituted(readFile((expected / "stdout").string())));
  EXPECT_EQ(outcome.err, substituted(readFile((expected / "stderr").string())));

  const auto expectedFiles = filesBelow(expected / "files");
  auto actualFiles = filesBelow(work.path());
  for (const auto& [name, content] : expectedFiles) {
    const auto actual = actualFiles.find(name);
    if (actual == actualFiles.end()) {
      ADD_FAILURE() << "missing output file " << name;
    } else {
      EXPECT_EQ(actual->second, substituted(content)) << "in file " << name;
    }
  }
  const std::string deletedList = readFile((expected / "deleted").string());
  for (const auto& [name, content] : inputs) {
    const bool expectedGone = deletedList.find(name + "\n") != std::string::npos;
    if (expectedGone) {
      EXPECT_EQ(actualFiles.count(name), 0u) << "input file not deleted: " << name;
    } else if (!expectedFiles.count(name) && !actualFiles.count(name)) {
      ADD_FAILURE() << "input file deleted: " << name;
    }
  }
  for (const auto& [name, content] : actualFiles) {
    if (expectedFiles.count(name)) continue;
    const auto input = inputs.find(name);
    if (input == inputs.end()) {
      ADD_FAILURE() << "unexpected file left behind: " << name;
    } else {
      EXPECT_EQ(content, substituted(input->second)) << "input file changed: " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
