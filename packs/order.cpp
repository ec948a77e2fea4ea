// The order a pack without a manifest shows and plays its files in.
#include <algorithm>

#include "packs/formats.h"
#include "packs/names.h"
#include "packs/pack.h"

namespace tolka {
namespace {

// The pack's description first, its information files next, then the rest.
int art_rank(const std::string& name) {
    if (equal_ignoring_case(base_name(name), "file_id.diz")) return 0;
    if (equal_ignoring_case(extension_of(name), "nfo")) return 1;
    return 2;
}

bool art_before(const std::string& a, const std::string& b) {
    const int rank_a = art_rank(a);
    const int rank_b = art_rank(b);
    if (rank_a != rank_b) return rank_a < rank_b;
    return natural_less(a, b);
}

bool natural_before(const std::string& a, const std::string& b) {
    return natural_less(a, b);
}

}  // namespace

void order_pack(Pack& pack) {
    pack.art.clear();
    pack.songs.clear();
    for (const PackEntry& entry : pack.entries) {
        switch (entry_kind(entry.name)) {
            case EntryKind::art:
                pack.art.push_back(entry.name);
                break;
            case EntryKind::song:
                pack.songs.push_back(entry.name);
                break;
            case EntryKind::other:
                break;
        }
    }
    std::sort(pack.art.begin(), pack.art.end(), art_before);
    std::sort(pack.songs.begin(), pack.songs.end(), natural_before);
}

const PackEntry* Pack::find(const std::string& wanted) const {
    for (const PackEntry& entry : entries) {
        if (entry.name == wanted) return &entry;
    }
    return nullptr;
}

EntryBytes Pack::read(const std::string& wanted, uint64_t limit) const {
    const PackEntry* entry = find(wanted);
    if (entry == nullptr || !source) return EntryBytes{{}, "'" + wanted + "' is not in the pack"};
    return source->read(*entry, limit);
}

}  // namespace tolka
