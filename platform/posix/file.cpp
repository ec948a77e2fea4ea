#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace tolka {

struct FileHandle {
    int descriptor;
    uint64_t size;
};

namespace {

std::atomic<uint64_t> access_count{0};

FileHandle* refuse(FileOpenError error, FileOpenError* why, int descriptor = -1) {
    if (descriptor >= 0) ::close(descriptor);
    if (why != nullptr) *why = error;
    return nullptr;
}

}  // namespace

FileHandle* file_open_shared(const char* path, FileOpenError* why) {
    if (path == nullptr) return refuse(FileOpenError::missing, why);
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for
    // one forever. Regular files ignore the flag.
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return refuse(FileOpenError::missing, why);
    // Folders, FIFOs, devices and sockets have no size to read the whole of
    // (a folder shows 0 or a huge size, /dev/zero never ends): refuse them.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return refuse(FileOpenError::no_size, why, descriptor);
    if (!S_ISREG(status.st_mode)) return refuse(FileOpenError::not_regular, why, descriptor);
    if (status.st_size < 0) return refuse(FileOpenError::no_size, why, descriptor);
    if (why != nullptr) *why = FileOpenError::none;
    // Owned by the caller until file_close.
    return std::make_unique<FileHandle>(
               FileHandle{descriptor, static_cast<uint64_t>(status.st_size)})
        .release();
}

uint64_t file_size(FileHandle* file) {
    return file == nullptr ? 0 : file->size;
}

uint32_t file_read_at(FileHandle* file, uint64_t offset, void* buffer, uint32_t length) {
    access_count.fetch_add(1, std::memory_order_relaxed);
    if (file == nullptr) return 0;
    uint32_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < length) {
        const ssize_t got =
            ::pread(file->descriptor, out + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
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
