#include "packs/stored_zip.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "packs/limits.h"
#include "packs/names.h"
#include "packs/open.h"

namespace tolka {
namespace {

// Record signatures and fixed sizes, as the zip format lays them out.
constexpr uint32_t LOCAL_SIGNATURE = 0x04034b50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014b50;
constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint64_t LOCAL_BYTES = 30;
constexpr uint64_t CENTRAL_BYTES = 46;
constexpr uint64_t END_BYTES = 22;
constexpr uint64_t COMMENT_MAX_BYTES = 0xFFFF;
// A directory of 10,000 entries with long names is a few MiB.
constexpr uint64_t CENTRAL_MAX_BYTES = uint64_t{16} * 1024 * 1024;
// Fields that say "the real value is in a zip64 record".
constexpr uint32_t ZIP64_MARK = 0xFFFFFFFF;
constexpr uint16_t ZIP64_COUNT_MARK = 0xFFFF;
constexpr uint16_t FLAG_ENCRYPTED = 0x0001;
constexpr uint16_t METHOD_STORED = 0;

constexpr std::array<uint32_t, 256> CRC_TABLE = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

uint16_t le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t le32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

int seek_to(std::FILE* file, uint64_t position) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<int64_t>(position), SEEK_SET);
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET);
#endif
}

// Bytes [offset, offset + size) of a file, read at positions within them.
class ByteRange {
  public:
    ByteRange(const std::string& path, uint64_t offset, uint64_t size)
        : file_(std::fopen(path.c_str(), "rb")), offset_(offset), size_(size) {}
    ~ByteRange() {
        if (file_ != nullptr) std::fclose(file_);
    }
    ByteRange(const ByteRange&) = delete;
    ByteRange& operator=(const ByteRange&) = delete;

    bool is_open() const { return file_ != nullptr; }
    uint64_t size() const { return size_; }
    // False when any of the bytes lies past the range or can't be read.
    bool read(uint64_t at, uint8_t* out, uint64_t count) const {
        if (at > size_ || count > size_ - at) return false;
        if (count == 0) return true;
        return seek_to(file_, offset_ + at) == 0 &&
               std::fread(out, 1, static_cast<size_t>(count), file_) == count;
    }

  private:
    std::FILE* file_;
    uint64_t offset_;
    uint64_t size_;
};

struct StoredEntry {
    uint64_t local_header = 0;
    uint64_t size = 0;
    uint32_t crc = 0;
};

class StoredZipSource final : public PackSource {
  public:
    StoredZipSource(std::string file, uint64_t offset, uint64_t size,
                    std::vector<StoredEntry> entries)
        : file_(std::move(file)), offset_(offset), size_(size), entries_(std::move(entries)) {}

    EntryBytes read(const PackEntry& entry, uint64_t limit) const override {
        if (entry.index >= entries_.size()) return EntryBytes{{}, "'" + entry.name + "' is gone"};
        const StoredEntry& stored = entries_[entry.index];
        if (stored.size > limit) return EntryBytes{{}, too_large(entry.name, limit)};
        const ByteRange range(file_, offset_, size_);
        if (!range.is_open()) return EntryBytes{{}, "cannot open '" + file_ + "'"};
        const std::string damaged = "'" + entry.name + "' is damaged in the archive";
        uint8_t local[LOCAL_BYTES];
        if (!range.read(stored.local_header, local, LOCAL_BYTES) ||
            le32(local) != LOCAL_SIGNATURE) {
            return EntryBytes{{}, damaged};
        }
        const uint64_t data =
            stored.local_header + LOCAL_BYTES + le16(local + 26) + le16(local + 28);
        EntryBytes result;
        result.bytes.resize(static_cast<size_t>(stored.size));
        if (!range.read(data, result.bytes.data(), stored.size) ||
            zip_crc32(result.bytes) != stored.crc) {
            return EntryBytes{{}, damaged};
        }
        return result;
    }

  private:
    std::string file_;
    uint64_t offset_;
    uint64_t size_;
    std::vector<StoredEntry> entries_;
};

struct CentralDirectory {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t count = 0;
    std::string error;
};

// The end record: the last signature in the final 64 KiB + 22 bytes whose
// comment ends with the archive.
CentralDirectory find_central_directory(const ByteRange& range) {
    CentralDirectory found;
    const uint64_t tail = std::min(range.size(), END_BYTES + COMMENT_MAX_BYTES);
    std::vector<uint8_t> bytes(static_cast<size_t>(tail));
    if (tail < END_BYTES || !range.read(range.size() - tail, bytes.data(), tail)) {
        found.error = "no zip end record";
        return found;
    }
    for (uint64_t at = tail - END_BYTES + 1; at-- > 0;) {
        const uint8_t* end = bytes.data() + at;
        if (le32(end) != END_SIGNATURE || at + END_BYTES + le16(end + 20) != tail) continue;
        if (le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != le16(end + 10)) {
            found.error = "an archive of several disks";
        } else if (le16(end + 10) == ZIP64_COUNT_MARK || le32(end + 16) == ZIP64_MARK) {
            found.error = "a zip64 archive";
        }
        found.count = le16(end + 10);
        found.size = le32(end + 12);
        found.offset = le32(end + 16);
        const uint64_t end_at = range.size() - tail + at;
        if (found.error.empty() && (found.offset > end_at || found.size > end_at - found.offset)) {
            found.error = "its directory lies outside the archive";
        }
        if (found.error.empty() && found.size > CENTRAL_MAX_BYTES) {
            found.error = "its directory is larger than 16 MiB";
        }
        return found;
    }
    found.error = "no zip end record";
    return found;
}

struct Listing {
    Pack& pack;
    std::vector<StoredEntry>& stored;
};

// Adds one directory record's file to the pack, or a note why it is left out.
void list_record(Listing& listing, const uint8_t* record, std::string_view raw) {
    const std::string shown = name_to_utf8(raw);
    if (!shown.empty() && shown.back() == '/') return;  // a folder
    const uint16_t flags = le16(record + 8);
    const uint16_t method = le16(record + 10);
    const StoredEntry entry{le32(record + 42), le32(record + 24), le32(record + 16)};
    Pack& pack = listing.pack;
    std::string why;
    if ((flags & FLAG_ENCRYPTED) != 0) {
        why = "encrypted";
    } else if (method != METHOD_STORED) {
        why = "compressed (this build of tolka reads only uncompressed zip entries)";
    } else if (entry.size == ZIP64_MARK || entry.local_header == ZIP64_MARK) {
        why = "a zip64 entry";
    } else if (le32(record + 20) != entry.size) {
        why = "its sizes disagree";
    } else if (entry.size > PACK_SONG_MAX_BYTES) {
        pack.notes.push_back(too_large(shown, PACK_SONG_MAX_BYTES) + ": skipped");
        return;
    }
    const std::string name = why.empty() ? safe_entry_name(shown, why) : std::string();
    if (name.empty()) {
        pack.notes.push_back("skipped '" + shown + "': " + why);
        return;
    }
    pack.entries.push_back(PackEntry{name, std::string(raw), listing.stored.size(), entry.size});
    listing.stored.push_back(entry);
}

// Every record of the directory; a damaged one ends the listing with a note.
void list_directory(Listing& listing, const std::vector<uint8_t>& directory, uint32_t count) {
    uint64_t at = 0;
    for (uint32_t index = 0; index < count; ++index) {
        if (index >= PACK_MAX_FILES) {
            listing.pack.notes.push_back("more than " + std::to_string(PACK_MAX_FILES) +
                                         " files: the rest are skipped");
            return;
        }
        const uint8_t* record = directory.data() + at;
        const bool whole = directory.size() - at >= CENTRAL_BYTES &&
                           le32(record) == CENTRAL_SIGNATURE &&
                           directory.size() - at - CENTRAL_BYTES >=
                               uint64_t{le16(record + 28)} + le16(record + 30) + le16(record + 32);
        if (!whole) {
            listing.pack.notes.push_back("the archive is damaged after " + std::to_string(index) +
                                         " entries");
            return;
        }
        const auto* name = reinterpret_cast<const char*>(record + CENTRAL_BYTES);
        list_record(listing, record, std::string_view(name, le16(record + 28)));
        at += CENTRAL_BYTES + le16(record + 28) + le16(record + 30) + le16(record + 32);
    }
}

}  // namespace

uint32_t zip_crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    crc = ~crc;
    for (const uint8_t byte : bytes) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

PackOpening open_stored_zip(const std::string& file, uint64_t offset, uint64_t size,
                            const std::string& name) {
    const ByteRange range(file, offset, size);
    if (!range.is_open()) return PackOpening{nullptr, "cannot open '" + file + "'"};
    const CentralDirectory central = find_central_directory(range);
    const std::string refused = "'" + file + "' is not a zip archive tolka can read: ";
    if (!central.error.empty()) return PackOpening{nullptr, refused + central.error};
    std::vector<uint8_t> directory(static_cast<size_t>(central.size));
    if (!range.read(central.offset, directory.data(), central.size)) {
        return PackOpening{nullptr, refused + "its directory can't be read"};
    }
    auto pack = std::make_unique<Pack>();
    pack->name = name;
    pack->path = file;
    std::vector<StoredEntry> stored;
    Listing listing{*pack, stored};
    list_directory(listing, directory, central.count);
    pack->source = std::make_unique<StoredZipSource>(file, offset, size, std::move(stored));
    order_pack(*pack);
    return PackOpening{std::move(pack), {}};
}

}  // namespace tolka
