/*
 * Creates a fresh temporary folder for each test and removes it with all its contents on
 * destruction; also gives small helpers to read, write and test for a whole file.
 */
#include "support/test_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace varno::testing {

TestFolder::TestFolder() {
  const char* base = std::getenv("TMPDIR");
  // Uses TMPDIR unless it is unset or empty; mkdtemp fills in the six X's in place, hence the
  // writable NUL-terminated buffer.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/varno-test-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  // Gives the owner full rights again first, so a test that took them away does not block removal;
  // errors are ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // Missing parent folders are made, so a name such as Bbs/timed.cfg can be written directly.
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// symlink_status does not follow links, so a dangling link still counts as existing.
bool fileExists(const std::string& path) { return std::filesystem::exists(std::filesystem::symlink_status(path)); }

}  // namespace varno::testing
