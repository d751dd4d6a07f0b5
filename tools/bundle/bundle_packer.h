#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bingo::tools {

// One bundle to build: the archive's path below the output folder ("lua/lua.vbund") and the
// folder whose files it holds.
struct BundleSource {
  std::string name;
  std::filesystem::path folder;
};

// Packs folders into bundles, then writes the manifest bundle and "files.txt". The same input
// gives byte-identical output: entries in name order, fixed timestamps and attributes, one
// compression level.
class BundlePacker {
 public:
  static constexpr const char* kManifestName = "StreamingAssets";
  static constexpr const char* kManifestEntry = "manifest.json";
  static constexpr const char* kFileList = "files.txt";

  // False with the reason in `error`; `progress` gets one line per bundle written.
  static bool Pack(const std::filesystem::path& outDir, const std::vector<BundleSource>& bundles,
                   std::string& error, const std::function<void(const std::string&)>& progress = {});

  // The files of a folder as (name below it with "/", bytes), in name order. Hidden files and
  // anything that is not a regular file (links included) are left out.
  static bool CollectFiles(const std::filesystem::path& folder,
                           std::vector<std::pair<std::string, std::string>>& out, std::string& error);
  // Writes one archive (through a temporary file in the same folder); refuses an empty one.
  static bool WriteArchive(const std::filesystem::path& file,
                           const std::vector<std::pair<std::string, std::string>>& entries,
                           std::string& error);
};

}  // namespace bingo::tools
