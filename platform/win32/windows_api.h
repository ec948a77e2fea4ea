// <windows.h> for the Win32 backend, without the few macros whose names the
// shared headers use for constants of the same values (WM_PAINT, VK_ESCAPE,
// WS_CAPTION and so on): those come from platform/window.h and
// resources/dialog_template.h instead, in either include order.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// after <windows.h>, whose types it uses
#include <mmsystem.h>
#include <shellapi.h>

#undef WM_PAINT
#undef WM_CLOSE
#undef WM_INITDIALOG
#undef WM_TIMER
#undef WM_DROPFILES
#undef VK_ESCAPE
#undef VK_LEFT
#undef VK_UP
#undef VK_RIGHT
#undef VK_DOWN
#undef VK_F1
#undef WS_CAPTION
#undef WS_SYSMENU
#undef DS_FIXEDSYS
#undef DS_SETFONT
#undef DS_CENTER
