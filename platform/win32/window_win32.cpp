// The window shell on the Windows window manager: the modal dialog from the
// program's template resource, timers, synchronous messages, repaint
// requests and the asynchronous key state.
#include "platform/win32/windows_api.h"
#include "platform/window.h"
#include "resources/dialog_template.h"

namespace tolka {

namespace {

DialogProc viewer_proc = nullptr;
const char* last_error = "";

HWND to_hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle to_window(HWND hwnd) {
    return reinterpret_cast<WindowHandle>(hwnd);
}

// Hands the four messages of the shell to the program's handler; everything
// else, and what the handler leaves, goes to the dialog's default handling.
INT_PTR CALLBACK dialog_thunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_TIMER:
        case WM_PAINT:
            return viewer_proc(to_window(hwnd), message, wparam, lparam);
        case WM_CLOSE:
            // As on the other backends: a handler that doesn't take the close
            // box ends the dialog.
            if (viewer_proc(to_window(hwnd), message, wparam, lparam) == 0) EndDialog(hwnd, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

intptr_t run_dialog(const DialogTemplate& dialog, DialogProc proc) {
    viewer_proc = proc;
    // The template is the program's resource of the same id, compiled from
    // resources/tolka.rc.
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.id),
                                           nullptr, dialog_thunk, 0);
    if (result == -1) {
        last_error = "the dialog window could not be created";
        return DIALOG_FAILED;
    }
    last_error = "";
    return result;
}

const char* window_error() {
    return last_error;
}

void window_system_shutdown() {}

void end_dialog(WindowHandle window, intptr_t result) {
    EndDialog(to_hwnd(window), result);
}

void set_timer(WindowHandle window, uint32_t id, uint32_t period_ms) {
    SetTimer(to_hwnd(window), id, period_ms, nullptr);
}

intptr_t send_message(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return SendMessageA(to_hwnd(window), message, wparam, lparam);
}

Rect client_rect(WindowHandle window) {
    RECT rect{};
    GetClientRect(to_hwnd(window), &rect);
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

void invalidate_rect(WindowHandle window, const Rect& rect) {
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    InvalidateRect(to_hwnd(window), &area, FALSE);
}

bool key_down(int32_t virtual_key) {
    // Nonzero while down, or (low bit) pressed since the previous query.
    return GetAsyncKeyState(virtual_key) != 0;
}

}  // namespace tolka
