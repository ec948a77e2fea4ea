#include "platform/directory.h"

#include <windows.h>

#include <string>

namespace tolka {

bool current_directory(char* out, size_t size) {
    if (size == 0) return false;
    const DWORD capacity = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    // The length without the terminator when it fits, else the size needed.
    const DWORD length = GetCurrentDirectoryA(capacity, out);
    if (length == 0 || length >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

std::string program_file() {
    // The path of the running program, as the system loaded it; empty when
    // it doesn't fit the buffer.
    std::string path(MAX_PATH * 4, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return path;
}

}  // namespace tolka
