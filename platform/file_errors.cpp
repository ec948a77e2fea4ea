#include "platform/file.h"

namespace tolka {

const char* file_open_error_text(FileOpenError error) {
    switch (error) {
        case FileOpenError::none:
            return "opened";
        case FileOpenError::missing:
            return "cannot be opened";
        case FileOpenError::not_regular:
            return "not a regular file";
        case FileOpenError::no_size:
            return "its size cannot be read";
    }
    return "cannot be opened";
}

}  // namespace tolka
