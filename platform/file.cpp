#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>

namespace tolka {

struct FileHandle {
    int descriptor;
};

namespace {

std::atomic<uint64_t> access_count{0};

std::string with_slashes(const char* path) {
    std::string converted(path);
    for (char& c : converted)
        if (c == '\\') c = '/';
    return converted;
}

}  // namespace

FileHandle* file_open_shared(const char* path) {
    if (path == nullptr) return nullptr;
    const int descriptor = ::open(with_slashes(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    // A folder opens for reading here but is no file to read: refuse it as
    // a missing file, instead of a size that some file systems can't give
    // (seen as 0) or give as huge.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    // Owned by the caller until file_close.
    return std::make_unique<FileHandle>(FileHandle{descriptor}).release();
}

uint64_t file_size(FileHandle* file) {
    if (file == nullptr) return 0;
    const off_t end = ::lseek(file->descriptor, 0, SEEK_END);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

uint32_t file_read_at(FileHandle* file, uint64_t offset, void* buffer, uint32_t length) {
    access_count.fetch_add(1, std::memory_order_relaxed);
    if (file == nullptr) return 0;
    uint32_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < length) {
        const ssize_t got =
            ::pread(file->descriptor, out + done, length - done, static_cast<off_t>(offset + done));
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

void file_close(FileHandle* file) {
    if (file == nullptr) return;
    std::unique_ptr<FileHandle> owned(file);
    ::close(owned->descriptor);
}

uint64_t file_access_count() {
    return access_count.load(std::memory_order_relaxed);
}

}  // namespace tolka
