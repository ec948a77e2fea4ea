#include "packs/open.h"

#include <filesystem>
#include <system_error>

#include "packs/names.h"
#include "packs/pack.h"

namespace tolka {

namespace fs = std::filesystem;

std::string too_large(const std::string& name, uint64_t limit) {
    return "'" + name + "' is larger than " + std::to_string(limit / (1024 * 1024)) + " MiB";
}

std::string pack_display_name(const std::string& path, bool drop_extension) {
    std::error_code error;
    fs::path full = fs::absolute(path, error).lexically_normal();
    if (!full.has_filename()) full = full.parent_path();
    return name_to_utf8((drop_extension ? full.stem() : full.filename()).string());
}

PackOpening open_pack(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) return open_pack_folder(path);
    if (fs::is_regular_file(status)) {
        const uintmax_t size = fs::file_size(path, error);
        if (error) return PackOpening{nullptr, "cannot read '" + path + "'"};
        return open_pack_archive(path, 0, size, pack_display_name(path, true));
    }
    if (fs::exists(status))
        return PackOpening{nullptr, "'" + path + "' is neither a folder nor a file"};
    return PackOpening{nullptr, "'" + path + "': no such file or folder"};
}

}  // namespace tolka
