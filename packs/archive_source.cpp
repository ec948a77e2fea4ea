// A pack that is an archive (zip, 7z, rar, lha, arj, tar and their
// compressions), read with libarchive from a byte range of a file: the
// whole file, or the pack appended to a fused program. Each read opens the
// archive again and steps to the entry, so nothing but the one entry is
// held in memory.
#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <cstdio>
#include <memory>

#include "packs/limits.h"
#include "packs/names.h"
#include "packs/open.h"
#include "packs/pack.h"

namespace tolka {
namespace {

constexpr size_t READ_BLOCK = 64 * 1024;

// The byte range libarchive reads through its callbacks.
struct ArchiveRange {
    std::FILE* file = nullptr;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t position = 0;
    char block[READ_BLOCK];
    ~ArchiveRange() {
        if (file != nullptr) std::fclose(file);
    }
};

la_ssize_t read_range(archive*, void* data, const void** buffer) {
    auto& range = *static_cast<ArchiveRange*>(data);
    const uint64_t left = range.size - range.position;
    const size_t wanted = left < READ_BLOCK ? static_cast<size_t>(left) : READ_BLOCK;
    if (wanted == 0) return 0;
    if (fseeko(range.file, static_cast<off_t>(range.offset + range.position), SEEK_SET) != 0) {
        return -1;
    }
    const size_t got = std::fread(range.block, 1, wanted, range.file);
    range.position += got;
    *buffer = range.block;
    return static_cast<la_ssize_t>(got);
}

la_int64_t seek_range(archive*, void* data, la_int64_t offset, int whence) {
    auto& range = *static_cast<ArchiveRange*>(data);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(range.position);
    if (whence == SEEK_END) base = static_cast<int64_t>(range.size);
    const int64_t target = base + offset;
    if (target < 0 || static_cast<uint64_t>(target) > range.size) return ARCHIVE_FATAL;
    range.position = static_cast<uint64_t>(target);
    return target;
}

la_int64_t skip_range(archive*, void* data, la_int64_t request) {
    auto& range = *static_cast<ArchiveRange*>(data);
    const uint64_t left = range.size - range.position;
    const uint64_t step = request < 0 ? 0 : std::min<uint64_t>(uint64_t(request), left);
    range.position += step;
    return static_cast<la_int64_t>(step);
}

// libarchive converts names (7z's UTF-16, zip's flagged UTF-8) into the
// thread's locale, which in a program that never set one is ASCII: while
// it works for us this thread uses a UTF-8 locale, and is set back after.
class Utf8Names {
  public:
    Utf8Names() {
        if (utf8_ != nullptr) previous_ = uselocale(utf8_);
    }
    ~Utf8Names() {
        if (previous_ != nullptr) uselocale(previous_);
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

  private:
    static inline const locale_t utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    locale_t previous_ = nullptr;
};

struct ArchiveFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFree>;

struct OpenArchive {
    std::unique_ptr<ArchiveRange> range;
    ArchiveReader reader;
    std::string error;
};

std::string archive_message(archive* reader) {
    const char* message = archive_error_string(reader);
    return message != nullptr ? message : "unreadable";
}

OpenArchive open_range(const std::string& file, uint64_t offset, uint64_t size) {
    OpenArchive opened;
    opened.range = std::make_unique<ArchiveRange>();
    opened.range->file = std::fopen(file.c_str(), "rb");
    if (opened.range->file == nullptr) {
        opened.error = "cannot open '" + file + "'";
        return opened;
    }
    opened.range->offset = offset;
    opened.range->size = size;
    opened.reader.reset(archive_read_new());
    archive* reader = opened.reader.get();
    archive_read_support_filter_all(reader);
    archive_read_support_format_all(reader);
    archive_read_set_callback_data(reader, opened.range.get());
    archive_read_set_read_callback(reader, read_range);
    archive_read_set_seek_callback(reader, seek_range);
    archive_read_set_skip_callback(reader, skip_range);
    if (archive_read_open1(reader) != ARCHIVE_OK) {
        opened.error =
            "'" + file + "' is not an archive tolka can read: " + archive_message(reader);
    }
    return opened;
}

// The entry's name: UTF-8 where the archive says what its names are
// (7z, zip's UTF-8 flag), else the bytes as stored, which name_to_utf8
// reads as CP437 unless they are UTF-8 already.
std::string raw_name(archive_entry* entry) {
    const char* name = archive_entry_pathname_utf8(entry);
    if (name == nullptr) name = archive_entry_pathname(entry);
    return name != nullptr ? name : "";
}

class ArchiveSource final : public PackSource {
  public:
    ArchiveSource(std::string file, uint64_t offset, uint64_t size)
        : file_(std::move(file)), offset_(offset), size_(size) {}

    EntryBytes read(const PackEntry& entry, uint64_t limit) const override {
        const Utf8Names names;
        OpenArchive opened = open_range(file_, offset_, size_);
        if (!opened.error.empty()) return EntryBytes{{}, opened.error};
        archive* reader = opened.reader.get();
        archive_entry* header = nullptr;
        for (uint64_t index = 0;; ++index) {
            const int status = archive_read_next_header(reader, &header);
            if (status < ARCHIVE_WARN) {
                return EntryBytes{{},
                                  "cannot read '" + entry.name + "': " + archive_message(reader)};
            }
            if (status == ARCHIVE_EOF) break;
            if (index == entry.index && raw_name(header) == entry.location) {
                return read_data(reader, header, entry.name, limit);
            }
        }
        return EntryBytes{{}, "'" + entry.name + "' has gone from the archive"};
    }

  private:
    static EntryBytes read_data(archive* reader, archive_entry* header, const std::string& name,
                                uint64_t limit) {
        EntryBytes result;
        if (archive_entry_size_is_set(header) && uint64_t(archive_entry_size(header)) > limit) {
            result.error = too_large(name, limit);
            return result;
        }
        uint64_t total = 0;
        for (;;) {
            // What the entry claims is not trusted: reading stops one block past the limit.
            result.bytes.resize(total + READ_BLOCK);
            const la_ssize_t got =
                archive_read_data(reader, result.bytes.data() + total, READ_BLOCK);
            if (got < 0) {
                result.error = "cannot read '" + name + "': " + archive_message(reader);
                break;
            }
            total += static_cast<uint64_t>(got);
            if (total > limit) {
                result.error = too_large(name, limit);
                break;
            }
            if (got == 0) break;
        }
        result.bytes.resize(result.error.empty() ? total : 0);
        result.bytes.shrink_to_fit();
        return result;
    }

    std::string file_;
    uint64_t offset_;
    uint64_t size_;
};

// Adds the header's entry to the pack, or a note why it is skipped.
void list_entry(Pack& pack, archive_entry* header, uint64_t index) {
    const std::string raw = raw_name(header);
    const std::string shown = name_to_utf8(raw);
    std::string why;
    const std::string name = safe_entry_name(shown, why);
    if (name.empty()) {
        pack.notes.push_back("skipped '" + shown + "': " + why);
        return;
    }
    const uint64_t size =
        archive_entry_size_is_set(header) ? uint64_t(archive_entry_size(header)) : 0;
    pack.entries.push_back(PackEntry{name, raw, index, size});
}

}  // namespace

PackOpening open_pack_archive(const std::string& file, uint64_t offset, uint64_t size,
                              const std::string& name) {
    const Utf8Names names;
    OpenArchive opened = open_range(file, offset, size);
    if (!opened.error.empty()) return PackOpening{nullptr, opened.error};
    auto pack = std::make_unique<Pack>();
    pack->name = name;
    pack->path = file;
    archive* reader = opened.reader.get();
    archive_entry* header = nullptr;
    uint64_t claimed = 0;
    for (uint64_t index = 0;; ++index) {
        const int status = archive_read_next_header(reader, &header);
        if (status == ARCHIVE_EOF) break;
        if (status < ARCHIVE_WARN) {
            const std::string why = archive_message(reader);
            if (index == 0)
                return PackOpening{nullptr,
                                   "'" + file + "' is not an archive tolka can read: " + why};
            pack->notes.push_back("the archive is damaged after " + std::to_string(index) +
                                  " entries: " + why);
            break;
        }
        if (index >= PACK_MAX_FILES) {
            pack->notes.push_back("more than " + std::to_string(PACK_MAX_FILES) +
                                  " files: the rest are skipped");
            break;
        }
        if (archive_entry_filetype(header) != AE_IFREG) continue;
        const uint64_t size_claimed =
            archive_entry_size_is_set(header) ? uint64_t(archive_entry_size(header)) : 0;
        if (size_claimed > PACK_SONG_MAX_BYTES) {
            pack->notes.push_back(too_large(name_to_utf8(raw_name(header)), PACK_SONG_MAX_BYTES) +
                                  ": skipped");
            continue;
        }
        claimed += size_claimed;
        if (claimed > PACK_MAX_TOTAL_BYTES) {
            pack->notes.push_back("the entries hold more than " +
                                  std::to_string(PACK_MAX_TOTAL_BYTES >> 20) +
                                  " MiB in all: the rest are skipped");
            break;
        }
        list_entry(*pack, header, index);
    }
    pack->source = std::make_unique<ArchiveSource>(file, offset, size);
    order_pack(*pack);
    return PackOpening{std::move(pack), {}};
}

}  // namespace tolka
