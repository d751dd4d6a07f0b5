#include "tools/bundle/bundle_packer.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/game_tool.h"

namespace bingo::tools {

namespace fs = std::filesystem;

namespace {

// 1980-01-01 00:00 local time, the earliest time a ZIP entry can carry.
time_t fixedTime() {
  // Years count from 1900 and months from 0. The value is built in local time because libzip
  // converts it back to local time for the entry, so the zone cancels out.
  std::tm t{};
  t.tm_year = 80;
  t.tm_mon = 0;
  t.tm_mday = 1;
  t.tm_hour = 12;  // noon: no time zone moves it off that day
  t.tm_isdst = -1;
  return std::mktime(&t);
}

bool readFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  // An empty file is a success with empty bytes: only the input stream's bad state counts, not the
  // failure that copying nothing sets on the string stream.
  return !in.bad();
}

// Looks at each step, so "a/.git/x" is hidden too. The path must be relative, or a dot folder
// above the packed one would hide everything.
bool hiddenStep(const fs::path& relative) {
  for (const auto& step : relative) {
    std::string s = step.string();
    if (!s.empty() && s.front() == '.') return true;
  }
  return false;
}

bool writeAtomically(const fs::path& file, const std::string& bytes, std::string& error) {
  fs::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool BundlePacker::CollectFiles(const fs::path& folder, std::vector<std::pair<std::string, std::string>>& out,
                                std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder.string() + " is not a folder";
    return false;
  }
  std::vector<fs::path> files;
  // An error ends the loop and stays in ec, which is checked right after it; a partial listing is
  // thus not packed.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path relative = fs::relative(it->path(), folder);
    if (hiddenStep(relative)) {
      // Without this the iterator would still walk through the hidden folder.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // The link test is needed because is_regular_file() follows links and would accept one that
    // points to a file.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    files.push_back(relative);
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  // Directory order is unspecified, hence the sort. Comparing texts differs from comparing paths:
  // "a-b/x" comes before "a/x" here, while a comparison step by step would put "a" first.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.generic_string() < b.generic_string(); });
  for (const fs::path& f : files) {
    std::string bytes;
    if (!readFile(folder / f, bytes)) {
      error = "cannot read " + (folder / f).string();
      return false;
    }
    out.emplace_back(f.generic_string(), std::move(bytes));
  }
  return true;
}

bool BundlePacker::WriteArchive(const fs::path& file,
                                const std::vector<std::pair<std::string, std::string>>& entries,
                                std::string& error) {
  // An archive without entries is never written (the archive library drops the file).
  if (entries.empty()) {
    error = "no files to pack into " + file.string();
    return false;
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  int zerr = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
  if (!z) {
    error = "cannot create " + file.string();
    return false;
  }
  const time_t when = fixedTime();
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (src) zip_source_free(src);
      error = "cannot add " + name + ": " + zip_strerror(z);
      zip_discard(z);
      return false;
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_file_set_mtime(z, i, when, 0) != 0 || zip_set_file_compression(z, i, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
      error = "cannot set the attributes of " + name + ": " + zip_strerror(z);
      zip_discard(z);
      return false;
    }
  }
  if (zip_close(z) != 0) {
    error = "cannot write " + file.string() + ": " + zip_strerror(z);
    zip_discard(z);
    return false;
  }
  return true;
}

bool BundlePacker::Pack(const fs::path& outDir, const std::vector<BundleSource>& bundles, std::string& error,
                        const std::function<void(const std::string&)>& progress) {
  std::vector<BundleSource> sorted = bundles;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  nlohmann::ordered_json manifest = {{"format", 1}, {"bundles", nlohmann::ordered_json::array()}};
  std::vector<std::pair<std::string, std::string>> listed;  // name, MD5
  for (const BundleSource& b : sorted) {
    fs::path name(b.name);
    // Keeps the target below the output folder and off the two names written at the end. Any ".."
    // is refused, even inside a name such as "a..b".
    if (b.name.empty() || name.is_absolute() || b.name.find("..") != std::string::npos ||
        b.name == kManifestName || b.name == kFileList) {
      error = "bad bundle name '" + b.name + "'";
      return false;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    if (!CollectFiles(b.folder, entries, error)) return false;
    fs::path target = outDir / name;
    if (!WriteArchive(target, entries, error)) return false;
    std::string bytes;
    if (!readFile(target, bytes)) {
      error = "cannot read back " + target.string();
      return false;
    }
    std::string md5 = foundation::GameTool::EncryptString(bytes);
    manifest["bundles"].push_back({{"name", b.name},
                                   {"md5", md5},
                                   {"size", bytes.size()},
                                   {"entries", entries.size()},
                                   {"dependencies", nlohmann::ordered_json::array()}});
    listed.emplace_back(b.name, md5);
    if (progress)
      progress(b.name + ": " + std::to_string(entries.size()) + " files, " + std::to_string(bytes.size()) +
               " bytes");
  }
  fs::path manifestFile = outDir / kManifestName;
  if (!WriteArchive(manifestFile, {{kManifestEntry, manifest.dump(2) + "\n"}}, error)) return false;
  std::string manifestBytes;
  if (!readFile(manifestFile, manifestBytes)) {
    error = "cannot read back " + manifestFile.string();
    return false;
  }
  listed.emplace_back(kManifestName, foundation::GameTool::EncryptString(manifestBytes));
  // Sorts the manifest in among the bundles by byte value, so "StreamingAssets" comes before
  // "lua/lua.vbund".
  std::sort(listed.begin(), listed.end());
  std::string fileList;
  for (const auto& [name, md5] : listed) fileList += name + "|" + md5 + "\n";
  if (!writeAtomically(outDir / kFileList, fileList, error)) return false;
  if (progress) progress(std::string(kFileList) + ": " + std::to_string(listed.size()) + " files");
  return true;
}

}  // namespace bingo::tools
