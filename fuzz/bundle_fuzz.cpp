// Feeds any bytes to the bundle reader as a bundle read from memory, and to the manifest reader.
// Nothing may crash or read out of range; a bundle that opens lists entries that it contains,
// and when all of them read, the packer writes them into a bundle that reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "host/bundle_archive.h"
#include "host/resource_manager.h"
#include "tools/bundle/bundle_packer.h"

namespace {

namespace fs = std::filesystem;
using bingo::host::BundleArchive;

const fs::path& scratch() {
  static const fs::path dir = [] {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    fs::path d = fs::temp_directory_path() / ("bingo-bundle-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = scratch();
  std::string error;
  auto archive = BundleArchive::OpenFromMemory(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!archive) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  bingo::host::ResourceManager::ReadManifest(*archive);

  std::vector<std::pair<std::string, std::string>> entries;
  bool allRead = true;
  for (const std::string& name : archive->Entries()) {
    if (!archive->Contains(name)) std::abort();
    auto bytes = archive->Read(name);
    if (!bytes) {
      allRead = false;
      continue;
    }
    entries.emplace_back(name, std::move(*bytes));
  }
  if (!allRead) return 0;

  const fs::path copy = dir / "copy.vbund";
  if (!bingo::tools::BundlePacker::WriteArchive(copy, entries, error)) return 0;
  auto again = BundleArchive::OpenFromMemory(readFile(copy), error);
  if (!again) std::abort();
  const std::vector<std::string> names = again->Entries();
  if (names.size() != entries.size()) std::abort();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (names[i] != entries[i].first || again->Read(names[i]) != entries[i].second) std::abort();
  }
  return 0;
}
