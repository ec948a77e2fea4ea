// The browser build runs no worker thread (player/output/worker_web.cpp).
#include "platform/thread_priority.h"

namespace tolka {

void raise_worker_priority(std::thread&) {}

}  // namespace tolka
