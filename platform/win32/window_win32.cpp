// The window shell on the Windows window manager: the modal dialog from the
// program's template resource, its client area set to the template's size at
// 96 dpi, timers, synchronous messages, repaint requests and the
// asynchronous key state while the dialog is the foreground window.
#include <string>

#include "platform/win32/windows_api.h"
#include "platform/window.h"
#include "resources/dialog_template.h"

namespace tolka {

namespace {

DialogProc viewer_proc = nullptr;
ClientSize viewer_size{};
const char* viewer_caption = "";
HWND viewer_window = nullptr;
const char* last_error = "";

HWND to_hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle to_window(HWND hwnd) {
    return reinterpret_cast<WindowHandle>(hwnd);
}

// The template gives the size in dialog units, which follow the system's
// dialog font and DPI (wine's font makes the viewer 140 pixels wider); the
// viewer is drawn for a fixed number of pixels. The frame keeps its size
// and the window its centre.
void fit_client_area(HWND hwnd, ClientSize size) {
    RECT frame{};
    RECT client{};
    if (GetWindowRect(hwnd, &frame) == 0 || GetClientRect(hwnd, &client) == 0) return;
    const int width = frame.right - frame.left + size.width - (client.right - client.left);
    const int height = frame.bottom - frame.top + size.height - (client.bottom - client.top);
    const int left = (frame.left + frame.right - width) / 2;
    const int top = (frame.top + frame.bottom - height) / 2;
    SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A drop of files or folders from the Explorer: their paths, handed to the
// program's handler together.
void deliver_drop(HWND hwnd, HDROP drop) {
    DroppedPaths dropped;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        if (DragQueryFileA(drop, i, path.data(), length + 1) == length) {
            path.resize(length);
            dropped.paths.push_back(std::move(path));
        }
    }
    DragFinish(drop);
    if (!dropped.paths.empty()) {
        viewer_proc(to_window(hwnd), WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped), 0);
    }
}

// Hands the four messages of the shell to the program's handler; everything
// else, and what the handler leaves, goes to the dialog's default handling.
INT_PTR CALLBACK dialog_thunk(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            viewer_window = hwnd;
            fit_client_area(hwnd, viewer_size);
            // The resource has the quarrelwood caption; another pack has its own.
            SetWindowTextA(hwnd, viewer_caption);
            DragAcceptFiles(hwnd, TRUE);
            return viewer_proc(to_window(hwnd), message, wparam, lparam);
        case WM_DROPFILES:
            deliver_drop(hwnd, reinterpret_cast<HDROP>(wparam));
            return TRUE;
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
    viewer_size = dialog_client_size(dialog);
    viewer_caption = dialog.caption;
    // The template is the program's resource of the same id, compiled from
    // resources/tolka.rc.
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.id),
                                           nullptr, dialog_thunk, 0);
    viewer_window = nullptr;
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

void set_caption(WindowHandle window, const char* caption) {
    SetWindowTextA(to_hwnd(window), caption);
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
    // Nonzero while down, or (low bit) pressed since the previous query. The
    // state is the whole desktop's, so keys typed into another program are
    // asked about (which clears the low bit, lest a press made there show
    // once our window is in front) but not reported.
    const bool down = GetAsyncKeyState(virtual_key) != 0;
    return down && viewer_window != nullptr && GetForegroundWindow() == viewer_window;
}

}  // namespace tolka
