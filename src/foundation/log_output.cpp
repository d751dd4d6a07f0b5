/*
 * Redirects log lines by replacing the engine's sink. Each sink owns its target, an open file or a
 * capture buffer, through a shared pointer. capture() holds another reference to the buffer for
 * captured() to read; switching to another output drops it, and captured() then returns an empty
 * list.
 */
#include "foundation/log_output.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/log.h"

namespace bingo::foundation {

namespace {

std::string lineOf(engine::LogLevel level, std::string_view text) {
  std::string line = "[";
  line += engine::logLevelName(level);
  line += "] ";
  line += text;
  return line;
}

struct Capture {
  std::mutex mutex;
  std::vector<std::string> lines;
};

std::shared_ptr<Capture>& capture() {
  static std::shared_ptr<Capture> c;
  return c;
}

}  // namespace

void LogOutput::toStandardError() {
  capture().reset();
  engine::resetLogSink();
}

bool LogOutput::toFile(const std::filesystem::path& file) {
  std::FILE* raw = std::fopen(file.c_str(), "ae");
  if (!raw) {
    engine::logLine(engine::LogLevel::Error, "cannot open log file " + file.string());
    return false;
  }
  std::shared_ptr<std::FILE> out(raw, [](std::FILE* f) { std::fclose(f); });
  // Reached only once the file is open, so a failed toFile leaves the current output and capture
  // in place.
  capture().reset();
  engine::setLogSink([out](engine::LogLevel level, std::string_view text) {
    std::string line = lineOf(level, text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out.get());
    // Flushing each entry keeps lines already written from being lost in the stdio buffer if the
    // program crashes.
    std::fflush(out.get());
  });
  return true;
}

void LogOutput::startCapture() {
  auto c = std::make_shared<Capture>();
  capture() = c;
  engine::setLogSink([c](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(c->mutex);
    c->lines.push_back(lineOf(level, text));
  });
}

std::vector<std::string> LogOutput::captured() {
  auto c = capture();
  if (!c) return {};
  std::lock_guard lock(c->mutex);
  return c->lines;
}

}  // namespace bingo::foundation
