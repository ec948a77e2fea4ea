// Which folder the viewer shows: the pack folder named on the command line,
// else the current folder when it holds a pack, else the program's own
// folder when it holds one (an unpacked Windows archive), else the pack
// installed with the program (share/tolka/pack beside the bin/ folder of its
// file).
#pragma once

#include <string>

namespace tolka {

enum class PackOrigin {
    none,            // no pack found: `error` says why
    named,           // the folder named on the command line
    current_folder,  // the folder the program was started in
    beside_program,  // the folder that holds the program's file
    installed,       // the pack installed with the program
};

struct PackSearch {
    PackOrigin origin = PackOrigin::none;
    std::string folder;  // absolute, when found
    std::string error;   // one line for the user, when not
};

// A pack folder holds the art folder ascii/ and the song folder music/.
bool holds_pack(const std::string& folder);

// The quarrelwood layout: no tolka.toml, and an art file or song of the
// built-in tables in ascii/ or music/. Such a folder is shown through those
// tables, exactly as the quarrelwood pack; any other folder or archive is a
// listed pack (viewer/listed_pack.h).
bool holds_classic_pack(const std::string& folder);

// <prefix>/share/tolka/pack for a program file <prefix>/bin/<name>.
std::string installed_pack_folder(const std::string& program_file);

// `named` may be null (nothing named) and is taken relative to
// `current_folder` unless absolute. A named folder without a pack is an
// error; it never falls back to another pack. (tolka opens a named folder
// without holds_classic_pack as a listed pack before it asks.)
PackSearch find_pack(const char* named, const std::string& current_folder,
                     const std::string& program_file);

}  // namespace tolka
