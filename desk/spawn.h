// The desk's children (a window's process, a command's run): started with none of the
// desk's own files open in them, its listening sockets, its connections and its database.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace desk {

// Where a child's input, output and errors come from: a descriptor of the desk, dup'ed onto
// the child's; -1: /dev/null for its input, the desk's own for its output and errors.
struct ChildFiles {
    int input = -1;
    int output = -1;
    int errors = -1;
    std::string folder;  // the folder it starts in; empty: the desk's
};

// Starts the program argv[0] with argv and the desk's environment, every descriptor past its
// errors closed in it; its id, or -1 when it could not start.
pid_t start_child(const std::vector<std::string>& argv, const ChildFiles& files);

}  // namespace desk
