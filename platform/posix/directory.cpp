#include "platform/directory.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tolka {

bool current_directory(char* out, size_t size) {
    if (size == 0) return false;
    if (getcwd(out, size) == nullptr) {
        out[0] = '\0';
        return false;
    }
    return true;
}

std::string program_file() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace tolka
