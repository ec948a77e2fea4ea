// Where a program has no threads (the browser build), work that a thread
// would do runs in steps on the one thread: the backend calls the step
// between its events, as often as a thread would have polled.
#pragma once

namespace tolka {

using WorkStep = void (*)(void* context);

// Starts calling `step` with `context`, in place of any step started before.
void main_thread_work_start(WorkStep step, void* context);
// No more calls; a step may stop itself.
void main_thread_work_stop();

}  // namespace tolka
