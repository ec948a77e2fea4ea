// Files through the Windows file interface: CreateFileA for shared reading,
// the size read at the open, positioned reads with SetFilePointerEx and
// ReadFile.
#include "platform/file.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <new>

namespace tolka {

struct FileHandle {
    HANDLE handle;
    uint64_t size;
};

namespace {

std::atomic<uint64_t> access_count{0};

FileHandle* refuse(FileOpenError error, FileOpenError* why, HANDLE handle = INVALID_HANDLE_VALUE) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (why != nullptr) *why = error;
    return nullptr;
}

}  // namespace

FileHandle* file_open_shared(const char* path, FileOpenError* why) {
    if (path == nullptr) return refuse(FileOpenError::missing, why);
    // A folder can't be opened without backup semantics and would read as
    // "missing"; say what it is.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return refuse(FileOpenError::not_regular, why);
    }
    // Another program may hold the file open for writing, or rename or
    // delete it, as on other systems; reads stop short where it has shrunk.
    const HANDLE handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return refuse(FileOpenError::missing, why);
    // Pipes, consoles and devices such as NUL have no size to read the whole
    // of; only files on a disk are read.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        return refuse(FileOpenError::not_regular, why, handle);
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handle, &size) == 0 || size.QuadPart < 0) {
        return refuse(FileOpenError::no_size, why, handle);
    }
    if (why != nullptr) *why = FileOpenError::none;
    // Owned by the caller until file_close.
    auto file = std::unique_ptr<FileHandle>(
        new (std::nothrow) FileHandle{handle, static_cast<uint64_t>(size.QuadPart)});
    if (!file) return refuse(FileOpenError::missing, why, handle);
    return file.release();
}

uint64_t file_size(FileHandle* file) {
    return file == nullptr ? 0 : file->size;
}

uint32_t file_read_at(FileHandle* file, uint64_t offset, void* buffer, uint32_t length) {
    access_count.fetch_add(1, std::memory_order_relaxed);
    if (file == nullptr) return 0;
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (offset > INT64_MAX || SetFilePointerEx(file->handle, position, nullptr, FILE_BEGIN) == 0) {
        return 0;
    }
    uint32_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < length) {
        DWORD got = 0;
        if (ReadFile(file->handle, out + done, length - done, &got, nullptr) == 0 || got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

void file_close(FileHandle* file) {
    if (file == nullptr) return;
    std::unique_ptr<FileHandle> owned(file);
    CloseHandle(owned->handle);
}

uint64_t file_access_count() {
    return access_count.load(std::memory_order_relaxed);
}

}  // namespace tolka
