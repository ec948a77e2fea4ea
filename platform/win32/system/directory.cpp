#include "platform/directory.h"

#include <windows.h>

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

}  // namespace tolka
