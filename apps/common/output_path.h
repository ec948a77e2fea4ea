// Checks on a file a tool is about to write, made before anything is
// created, so that a refused output leaves no file behind.
#pragma once

#include <string>
#include <vector>

namespace tolka {

// Why `output` must not be written, or "" when it may: its folder does not
// exist (the message names the folder), it is one of `inputs` (compared as
// files, whatever the names), it is a folder, or it exists and `replace` is
// false. "-" (standard output) may always be written.
std::string output_problem(const std::string& output, const std::vector<std::string>& inputs,
                           bool replace);

}  // namespace tolka
