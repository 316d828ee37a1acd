// The folders' includes point one way: a folder includes only itself and the
// folders below it. The build enforces the same through each layer's include
// directory; this check names the offending line when someone widens that.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each folder and the folders it may include (besides itself): the build's
// own graph of the layers (CMakeLists.txt writes it, one "layer:deps" line
// each), closed over the layers below.
std::map<std::string, std::set<std::string>> mayInclude() {
  std::map<std::string, std::set<std::string>> direct;
  std::ifstream in(TRIVEN_LAYER_GRAPH);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::set<std::string>& deps = direct[line.substr(0, colon)];
    std::istringstream words(line.substr(colon + 1));
    for (std::string dep; words >> dep;) deps.insert(dep);
  }
  std::map<std::string, std::set<std::string>> closed = direct;
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& [layer, deps] : closed)
      for (const std::string& dep : std::set<std::string>(deps))
        if (auto lower = closed.find(dep); lower != closed.end())
          for (const std::string& below : std::set<std::string>(lower->second))
            grew = deps.insert(below).second || grew;
  }
  return closed;
}

const std::map<std::string, std::set<std::string>>& layerGraph() {
  static const auto graph = mayInclude();
  return graph;
}

bool isTestSource(const std::string& name) {
  return name.ends_with("_test.cpp") || name.ends_with("_fixture.h") || name.ends_with("_fuzz.cpp");
}

// "folder/file.h: line" for every include of a folder not allowed.
std::vector<std::string> breaches(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
  std::vector<std::string> found;
  for (const auto& [folder, allowed] : layerGraph()) {
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (isTestSource(name) || !(name.ends_with(".cpp") || name.ends_with(".h"))) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        if (target != folder && !allowed.contains(target))
          found.push_back(folder + "/" + name + ":" + std::to_string(number) + ": " + line);
      }
    }
  }
  return found;
}

TEST(Layers, EveryFolderIncludesOnlyTheFoldersBelowIt) {
  const fs::path root(TRIVEN_SOURCE_DIR);
  EXPECT_EQ(breaches(root), std::vector<std::string>{});
  // Every folder with sources has a place in the order.
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string folder = entry.path().filename().string();
    if (!entry.is_directory() || folder.starts_with(".") || folder.starts_with("build")) continue;
    bool hasHeaders = false;
    for (const auto& f : fs::directory_iterator(entry.path()))
      hasHeaders = hasHeaders || f.path().extension() == ".h";
    const std::set<std::string> outside = {"app", "tests", "test_support", "bench", "fuzz"};
    if (hasHeaders && !outside.contains(folder)) {
      EXPECT_TRUE(layerGraph().contains(folder)) << folder << " has no place in the order";
    }
  }
}

TEST(Layers, AnUpwardIncludeIsFound) {
  const fs::path root = fs::temp_directory_path() / ("triven-layers-" + std::to_string(getpid()));
  fs::create_directories(root / "console");
  std::ofstream(root / "console" / "bad.h") << "#pragma once\n#include \"flow/main_flow.h\"\n";
  std::ofstream(root / "console" / "good_test.cpp") << "#include \"flow/main_flow.h\"\n";
  EXPECT_EQ(breaches(root),
            std::vector<std::string>{"console/bad.h:2: #include \"flow/main_flow.h\""});
  fs::remove_all(root);
}

}  // namespace
