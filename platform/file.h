// Files opened for shared reading, read with positioned reads. Paths are
// taken as they are: a backslash is part of a name, not a separator.
#pragma once

#include <cstdint>

namespace tolka {

struct FileHandle;  // defined by file.cpp

// Why an open failed, for tools that tell the user.
enum class FileOpenError {
    none,
    missing,      // no such file, or it can't be opened for reading
    not_regular,  // a folder, FIFO, device or socket: nothing with a size to read
    no_size,      // its size can't be read
};

// One line for the user, e.g. "not a regular file".
const char* file_open_error_text(FileOpenError error);

// Opens an existing regular file for reading while others may read it too;
// null when it can't be opened, is not a regular file (the open never waits
// for a FIFO's writer) or its size can't be read; `why`, when given, says
// which.
FileHandle* file_open_shared(const char* path, FileOpenError* why = nullptr);
// The file's size in bytes as it was at the open; 0 for a null handle.
uint64_t file_size(FileHandle* file);
// Reads up to length bytes from offset into buffer; the count read (0 for a
// null handle, and fewer than length at the end of the file).
uint32_t file_read_at(FileHandle* file, uint64_t offset, void* buffer, uint32_t length);
void file_close(FileHandle* file);

// Positioned reads done since the process started, for tests that check how
// often a reader touches the file.
uint64_t file_access_count();

}  // namespace tolka
