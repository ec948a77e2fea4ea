#include "platform/thread_priority.h"

#include <pthread.h>
#include <windows.h>

namespace tolka {

void raise_worker_priority(std::thread& thread) {
    // std::thread runs on a winpthread thread, which has a Windows thread
    // handle underneath.
    const HANDLE handle = pthread_gethandle(thread.native_handle());
    if (handle != nullptr) (void)SetThreadPriority(handle, THREAD_PRIORITY_TIME_CRITICAL);
}

}  // namespace tolka
