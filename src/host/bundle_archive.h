#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bingo::host {

// A bundle: a ZIP archive read from memory. Entry names use "/" and are kept as packed.
class BundleArchive {
 public:
  // Entries larger than this are refused rather than unpacked.
  static constexpr std::size_t kMaxEntrySize = 256u << 20;

  // None, with the reason in `error`, when the bytes are not a readable archive.
  static std::optional<BundleArchive> OpenFromMemory(std::string bytes, std::string& error);

  BundleArchive(BundleArchive&&) noexcept;
  BundleArchive& operator=(BundleArchive&&) noexcept;
  ~BundleArchive();

  bool Contains(std::string_view entry) const;
  // The entry's bytes; none when it is missing, too large or damaged.
  std::optional<std::string> Read(std::string_view entry) const;
  std::vector<std::string> Entries() const;

 private:
  struct Impl;
  explicit BundleArchive(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace bingo::host
