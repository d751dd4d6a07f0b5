/*
 * Opens a ZIP archive held in memory and reads its entries through libzip. OpenFromMemory takes
 * over the bytes and keeps them beside the open archive in one heap-allocated Impl, so moving a
 * BundleArchive leaves both in place. A failed read gives no value rather than partial data. A
 * moved-from archive has no Impl and may only be assigned to or destroyed.
 */
#include "host/bundle_archive.h"

#include <zip.h>

namespace bingo::host {

struct BundleArchive::Impl {
  std::string bytes;  // the archive reads from these while it is open
  zip_t* archive = nullptr;
  // This body runs before the members are destroyed, so the archive closes while its bytes still
  // exist.
  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

BundleArchive::BundleArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header, because unique_ptr needs the complete Impl to delete
// it.
BundleArchive::BundleArchive(BundleArchive&&) noexcept = default;
BundleArchive& BundleArchive::operator=(BundleArchive&&) noexcept = default;
BundleArchive::~BundleArchive() = default;

std::optional<BundleArchive> BundleArchive::OpenFromMemory(std::string bytes, std::string& error) {
  if (bytes.empty()) {
    error = "not a bundle: the file is empty";
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  // The bytes are already in their final place, since libzip keeps this pointer. The 0 tells it
  // not to free the buffer.
  zip_source_t* source = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &ze);
  if (!source) {
    error = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return std::nullopt;
  }
  impl->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!impl->archive) {
    error = std::string("not a bundle: ") + zip_error_strerror(&ze);
    // A successful open hands the source to the archive; after a failed one it must still be freed
    // here.
    zip_source_free(source);
    zip_error_fini(&ze);
    return std::nullopt;
  }
  zip_error_fini(&ze);
  return BundleArchive(std::move(impl));
}

bool BundleArchive::Contains(std::string_view entry) const {
  return zip_name_locate(impl_->archive, std::string(entry).c_str(), 0) >= 0;
}

std::optional<std::string> BundleArchive::Read(std::string_view entry) const {
  zip_int64_t index = zip_name_locate(impl_->archive, std::string(entry).c_str(), 0);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  // The stated size is checked before memory is reserved for it. The limit is 256 MiB, and an
  // entry of exactly that size passes.
  if (zip_stat_index(impl_->archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntrySize)
    return std::nullopt;
  zip_file_t* file = zip_fopen_index(impl_->archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) return std::nullopt;
  std::string out(static_cast<std::size_t>(st.size), '\0');
  zip_int64_t got = zip_fread(file, out.data(), out.size());
  // One more byte must not come: an entry longer than its stated size is damaged.
  char extra;
  bool overlong = got == static_cast<zip_int64_t>(out.size()) && zip_fread(file, &extra, 1) > 0;
  zip_fclose(file);
  // An error result of -1 and a short read both fail this comparison.
  if (got != static_cast<zip_int64_t>(out.size()) || overlong) return std::nullopt;
  return out;
}

std::vector<std::string> BundleArchive::Entries() const {
  std::vector<std::string> names;
  zip_int64_t n = zip_get_num_entries(impl_->archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    // An index without a name is skipped, so the list can be shorter than the entry count.
    if (const char* name = zip_get_name(impl_->archive, static_cast<zip_uint64_t>(i), 0))
      names.emplace_back(name);
  }
  return names;
}

}  // namespace bingo::host
