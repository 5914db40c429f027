#pragma once
// Where the settings file and P_Morvane.txt live. Beside the program whenever a file can be
// created in its folder (a copy in the user's own folder); an installed program's folder
// (/usr/bin) takes none, and both then live in the user's configuration folder instead.
#include <string>

namespace morvane {

struct FilesFolder {
    std::string dir;          // no trailing "/" except the root
    bool besideProgram = true;
    bool firstUse = false;    // the user's folder held no settings file before this start
};

// Whether a new file can be made in the folder now, found by making one (a nameless one
// where the file system allows it) and removing it: permissions, a read-only mount, a
// full inode table and a quota all answer for themselves.
bool canCreateFileIn(const std::string& dir);

// $XDG_CONFIG_HOME (when it is a full path), else $HOME/.config, else the account's home
// folder + "/.config"; "" when none is known.
std::string userConfigHome();

// The program folder when a file can be created in it. Otherwise configHome + "/morvane",
// made when needed; when it holds no settings file yet, the one beside the program (if
// any) is copied there as its starting point; the file beside the program is never
// written. When that folder cannot take a file either, the program folder stands, and its
// saves fail as they always have.
FilesFolder chooseFilesFolder(const std::string& exeDir, const std::string& configHome = userConfigHome());

}  // namespace morvane
