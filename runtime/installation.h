// Where the installation keeps its parts, found from the file this runtime library was
// loaded from and never from the current folder: the folder of the system's own libraries
// (lib/), and the data folder beside it (share/), as the build lays them out.
#pragma once

#include <string>

namespace rt {

// The folder this runtime library lives in (absolute, without a final '/'); when it is
// linked into the program, the lib/ folder beside the program's.
std::string installation_library_folder();
// The "share" folder beside the library folder (absolute, without a final '/').
std::string installation_data_folder();

}  // namespace rt
