/*
 * Registers the UI kit's kinds, then reads the content folder's skeleton and clip files into
 * MotionAssets through its static functions. Both loops take the same path: list the files in
 * sorted order, read the bytes, parse, register and count. A file that fails a step goes through
 * leaveOut and the loop moves on, so one bad file does not stop the start.
 */
#include "ui/ui_kit_startup.h"

#include <algorithm>
#include <system_error>

#include "engine/log.h"
#include "engine/motion/motion_assets.h"
#include "engine/ui/content_reader.h"
#include "ui/ui_kit_kinds.h"

namespace bingo::ui {

namespace {

namespace fs = std::filesystem;
using engine::motion::KeyframeClip;
using engine::motion::MotionAssets;
using engine::motion::SkeletonData;

// The ".json" files below `folder`, as paths relative to the content folder, sorted so that
// loading does not depend on the directory order.
std::vector<std::string> jsonFiles(const fs::path& content, const char* folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // A content folder without this subfolder gives an empty list, not an error.
  if (!fs::is_directory(content / folder, ec)) return out;
  // With the error code a failing walk ends the loop instead of throwing, and the files found so
  // far are still returned.
  for (fs::recursive_directory_iterator it(content / folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      out.push_back(it->path().lexically_relative(content).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

void leaveOut(UiKitContent& result, std::string error) {
  result.errors.push_back(std::move(error));
  // The text was moved into the list, so the log line reads it back from there.
  engine::logLine(engine::LogLevel::Warning, "motion content left out: " + result.errors.back());
}

}  // namespace

UiKitContent startUiKit(const fs::path& contentFolder) {
  registerUiKitKinds();
  UiKitContent result;
  engine::ui::ContentReader read = engine::ui::folderReader(contentFolder);
  for (const std::string& file : jsonFiles(contentFolder, "skeletons")) {
    std::optional<std::string> bytes = read(file);
    if (!bytes) {
      leaveOut(result, file + ": cannot be read");
      continue;
    }
    auto parsed = SkeletonData::parse(file, *bytes);
    if (!parsed) {
      leaveOut(result, parsed.error);  // names the file
      continue;
    }
    MotionAssets::addSkeleton(parsed.data);
    ++result.skeletons;
  }
  for (const std::string& file : jsonFiles(contentFolder, "clips")) {
    std::optional<std::string> bytes = read(file);
    if (!bytes) {
      leaveOut(result, file + ": cannot be read");
      continue;
    }
    auto parsed = KeyframeClip::parse(*bytes);
    if (!parsed) {
      leaveOut(result, file + ": " + parsed.error);
      continue;
    }
    // Clips are known by the name inside the file, so two files can clash. The first in sorted
    // order stays: if clips/a.json and clips/b.json both name their clip "pop", b.json is left
    // out.
    if (MotionAssets::clip(parsed.clip->name())) {
      leaveOut(result, file + ": a clip named \"" + parsed.clip->name() + "\" is already loaded");
      continue;
    }
    MotionAssets::addClip(parsed.clip);
    ++result.clips;
  }
  return result;
}

}  // namespace bingo::ui
