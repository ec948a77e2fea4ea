#include "viewer/pack_folder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "viewer/assets/tables.h"

namespace tolka {
namespace {

namespace fs = std::filesystem;

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool path_exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// A table entry's path below `folder`, its backslashes made slashes.
fs::path table_path(const fs::path& folder, const char* entry) {
    std::string relative = entry;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return folder / relative;
}

PackSearch found(PackOrigin origin, const fs::path& folder) {
    return PackSearch{origin, folder.lexically_normal().string(), {}};
}

PackSearch not_found(std::string why) {
    return PackSearch{PackOrigin::none, {}, std::move(why)};
}

}  // namespace

bool holds_pack(const std::string& folder) {
    return !folder.empty() && is_folder(fs::path(folder) / "ascii") &&
           is_folder(fs::path(folder) / "music");
}

bool holds_classic_pack(const std::string& folder) {
    if (folder.empty() || path_exists(fs::path(folder) / "tolka.toml")) return false;
    const fs::path art = fs::path(folder) / "ascii";
    const fs::path music = fs::path(folder) / "music";
    for (const auto& name : ArtTable) {
        if (path_exists(table_path(art, name))) return true;
    }
    for (const auto& name : SongTable) {
        if (path_exists(table_path(music, name))) return true;
    }
    return path_exists(table_path(music, ExtraSongPath));
}

std::string installed_pack_folder(const std::string& program_file) {
    if (program_file.empty()) return {};
    const fs::path bin = fs::path(program_file).parent_path();
    return (bin.parent_path() / "share" / "tolka" / "pack").string();
}

PackSearch find_pack(const char* named, const std::string& current_folder,
                     const std::string& program_file) {
    if (named != nullptr) {
        // operator/ keeps an absolute name as it is.
        const fs::path folder = fs::path(current_folder) / named;
        if (holds_pack(folder.string())) return found(PackOrigin::named, folder);
        return not_found("'" + std::string(named) + "' holds no pack (no ascii and music folders)");
    }
    if (holds_pack(current_folder)) return found(PackOrigin::current_folder, current_folder);
    // An unpacked archive keeps the pack beside the program (tolka.exe
    // started from a shortcut or another folder).
    const std::string beside =
        program_file.empty() ? std::string() : fs::path(program_file).parent_path().string();
    if (holds_pack(beside)) return found(PackOrigin::beside_program, beside);
    const std::string installed = installed_pack_folder(program_file);
    if (holds_pack(installed)) return found(PackOrigin::installed, installed);
    return not_found("no pack in the current folder (no ascii and music folders)" +
                     (beside.empty() ? std::string() : ", beside the program in '" + beside + "'") +
                     (installed.empty() ? std::string() : " or installed in '" + installed + "'") +
                     "; name a pack folder (see --help)");
}

}  // namespace tolka
