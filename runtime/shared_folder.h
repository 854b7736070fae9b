// Files an office's users share through their folder: a folder with the set-group-id bit gives
// each file made in it the folder's group, and the files the program makes there (the trace,
// a new database) take the group's read and write bits too, so that the office's other users
// append to the trace and write the database.
#pragma once

#include <string>

namespace rt {

// Gives the file the group's read and write bits when its folder is shared (set-group-id)
// and the file is the calling user's; elsewhere leaves it as it is.
void share_with_folder_group(const std::string& path);

}  // namespace rt
