#include "platform/directory.h"

#include <unistd.h>

namespace tolka {

bool current_directory(char* out, size_t size) {
    if (size == 0) return false;
    if (getcwd(out, size) == nullptr) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace tolka
