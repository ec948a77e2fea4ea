/* The viewer window's template values, shared by the template record
   (dialog_template.h) and the Windows resource script (tolka.rc), which
   windres reads through the C preprocessor. The style names are the
   window manager's: constants in dialog_template.h, macros of <windows.h>
   in the resource script. */
#pragma once

#define TOLKA_DIALOG_ID 9
#define TOLKA_DIALOG_STYLE (WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_FIXEDSYS)
#define TOLKA_DIALOG_WIDTH_UNITS 561
#define TOLKA_DIALOG_HEIGHT_UNITS 349
#define TOLKA_DIALOG_CAPTION "tolka :: quarrelwood"
#define TOLKA_DIALOG_FONT_POINTS 8
#define TOLKA_DIALOG_FONT_WEIGHT 400
#define TOLKA_DIALOG_FONT_ITALIC 0
#define TOLKA_DIALOG_FONT_CHARSET 1
#define TOLKA_DIALOG_FONT_FACE "MS Shell Dlg"

/* The program's icon: 48 x 48 and 256 x 256 images of 32 bits per pixel. */
#define TOLKA_ICON_GROUP 102
