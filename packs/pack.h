// A pack: a folder or an archive of art files and songs. Opening one lists
// its entries; an entry's bytes are read only when asked for, into memory
// (an archive is never unpacked to disk).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolka {

struct PackEntry {
    std::string name;      // '/'-separated UTF-8 path from the pack's root
    std::string location;  // how the source finds it: a file path, an archive's own name
    uint64_t index = 0;    // the entry's place in an archive
    uint64_t size = 0;     // as the folder or the archive header says
};

struct EntryBytes {
    std::vector<uint8_t> bytes;
    std::string error;  // one line when the entry could not be read
    bool ok() const { return error.empty(); }
};

// Where a pack's bytes come from: a folder, or an archive in a file.
class PackSource {
  public:
    virtual ~PackSource() = default;
    // The whole entry, refused when it holds (or claims) more than `limit`
    // bytes; reading stops there, whatever the entry claimed.
    virtual EntryBytes read(const PackEntry& entry, uint64_t limit) const = 0;
};

struct Pack {
    std::string name;                // the folder's or archive's base name
    std::string path;                // as opened
    std::vector<PackEntry> entries;  // every file, as listed
    std::vector<std::string> art;    // art entry names, in showing order
    std::vector<std::string> songs;  // song entry names, in playing order
    // One line per entry skipped or limit met while listing.
    std::vector<std::string> notes;
    std::unique_ptr<PackSource> source;

    const PackEntry* find(const std::string& name) const;
    // find + read; an unknown name is an error like any other.
    EntryBytes read(const std::string& name, uint64_t limit) const;
};

struct PackOpening {
    std::unique_ptr<Pack> pack;
    std::string error;  // one line when there is no pack
};

// A folder, or a file that libarchive reads as an archive.
PackOpening open_pack(const std::string& path);
// Several files and folders given together (dropped on the window) as one
// pack: each file under its own name, each folder's files under the
// folder's name; named after the first one's folder.
PackOpening open_pack_files(const std::vector<std::string>& paths);
// The archive held in bytes [offset, offset + size) of a file: a fused
// program's own pack.
PackOpening open_pack_archive(const std::string& file, uint64_t offset, uint64_t size,
                              const std::string& name);

// The last part of the path, in UTF-8; an archive's without its extension.
std::string pack_display_name(const std::string& path, bool drop_extension);

// Sorts the listed entries into pack.art and pack.songs: FILE_ID.DIZ first,
// the NFO files next, the rest of the art and the songs in natural order.
void order_pack(Pack& pack);

}  // namespace tolka
