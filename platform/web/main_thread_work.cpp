#include "platform/main_thread_work.h"

#include "platform/web/web_page.h"

namespace tolka {

namespace {

struct Work {
    WorkStep step = nullptr;
    void* context = nullptr;
};

Work work;

}  // namespace

void main_thread_work_start(WorkStep step, void* context) {
    work = Work{step, context};
}

void main_thread_work_stop() {
    work = Work{};
}

void web_run_main_thread_work() {
    if (work.step != nullptr) work.step(work.context);
}

}  // namespace tolka
