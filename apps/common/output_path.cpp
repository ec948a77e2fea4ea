#include "apps/common/output_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tolka {

namespace {

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string output_problem(const std::string& output, const std::vector<std::string>& inputs,
                           bool replace) {
    if (output == "-") return "";
    struct stat target {};
    if (stat(output.c_str(), &target) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        const std::string folder = folder_of(output);
        struct stat parent {};
        if (stat(folder.c_str(), &parent) != 0) {
            return "folder '" + folder + "': " + std::strerror(errno);
        }
        if (!S_ISDIR(parent.st_mode)) return "'" + folder + "' is not a folder";
        return "";
    }
    for (const std::string& input : inputs) {
        struct stat source {};
        if (stat(input.c_str(), &source) == 0 && same_file(source, target)) {
            return "is the song " + input + " itself; choose another output";
        }
    }
    if (S_ISDIR(target.st_mode)) return "is a folder";
    if (!replace && S_ISREG(target.st_mode)) return "exists (--force replaces it)";
    return "";
}

}  // namespace tolka
