#include <algorithm>
#include <cstring>
#include <new>

#include "platform/file.h"
#include "viewer/controller.h"

namespace tolka {

std::unique_ptr<char[]> read_text_file(const char* path, uint64_t* size_out) {
    FileHandle* file = file_open_shared(path);
    if (file == nullptr) return nullptr;
    const uint64_t size = file_size(file);
    if (size > ART_FILE_MAX_BYTES) {
        file_close(file);
        return nullptr;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]());
    if (!buffer) {
        file_close(file);
        return nullptr;
    }
    file_read_at(file, 0, buffer.get(), static_cast<uint32_t>(size));
    file_close(file);
    if (size_out != nullptr) *size_out = size;
    return buffer;
}

bool load_text_file(ViewerState& state, const char* path) {
    std::unique_ptr<char[]> buffer = read_text_file(path);
    if (!buffer) return false;
    state.text_buffer = std::move(buffer);
    return true;
}

// The folder texts and table entries separate their folders with
// backslashes, as the tables store them; each becomes a slash, which every
// system we build for takes. The working directory is kept as it is: on
// Linux a backslash there is part of a folder's name.
bool build_path(char (&out)[PATH_CHARS], const ViewerState& state, const char* folder,
                const char* name) {
    out[0] = '\0';
    const size_t directory = strnlen(state.working_directory, PATH_CHARS);
    if (directory == 0 || directory == PATH_CHARS) return false;
    const size_t folder_length = std::strlen(folder);
    const size_t name_length = std::strlen(name);
    if (directory + folder_length + name_length >= PATH_CHARS) return false;
    std::memcpy(out, state.working_directory, directory);
    std::memcpy(out + directory, folder, folder_length);
    std::memcpy(out + directory + folder_length, name, name_length + 1);
    std::replace(out + directory, out + directory + folder_length + name_length, '\\', '/');
    return true;
}

}  // namespace tolka
