/*
 * Starts a program through posix_spawn with a list of file actions, which the child carries out in
 * the order they were added: its standard streams, then the closing of the rest, then its folder.
 */
#include "desk/spawn.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

namespace desk {

pid_t start_child(const std::vector<std::string>& argv, const ChildFiles& files) {
    if (argv.empty()) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (files.input >= 0)
        posix_spawn_file_actions_adddup2(&fa, files.input, 0);
    else
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (files.output >= 0) posix_spawn_file_actions_adddup2(&fa, files.output, 1);
    if (files.errors >= 0) posix_spawn_file_actions_adddup2(&fa, files.errors, 2);
    // The pipes' own ends go too, once on 0, 1 and 2.
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    if (!files.folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, files.folder.c_str());
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a path. The caller has to wait for
    // the returned id, or the ended child stays a zombie.
    const int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

}  // namespace desk
