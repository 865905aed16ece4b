// Where the tool's output goes.  The path is followed one name at a time,
// so that every symbolic link on the way is seen with its owner and its
// folder.  Another user decides nothing of where the list goes: a link is
// followed only when it belongs to the user who runs the tool or to root,
// and lies in a folder where no other user can rename entries; in a folder
// where another user can, no link is followed and nothing is written into a
// FIFO or a device, whoever owns them, since that user chooses what lies at
// each name there.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/descriptor.h"

// The place of the output, as FindOutputPlace found it.
struct OutputPlace {
    // The folder that holds name (opened as a path only), or not valid when
    // the output was reached through one of the kernel's links under /proc,
    // which name an open file rather than a place (/proc/self/fd/N).
    platform::Descriptor folder;
    std::string name;
    // What is there (opened as a path only, links not followed), and its
    // status; not valid when nothing of that name exists yet.
    platform::Descriptor object;
    struct stat status {};
};

// Who besides the runner and root may rename what lies in the folder of
// status (and so choose what lies at each name there): "a folder of nobody
// (uid 65534)" for another user's folder, "a folder of root (uid 0) that
// all may write, without the sticky bit", or empty when nobody else may.  A
// group that may write the folder is not counted: a user's private group
// is the common case, and the runner shares the folder with it on purpose.
std::string OthersWhoMayRename(const struct stat& folder);
// Whether the user who runs the tool may take a link, a FIFO or a device
// of the owner uid as chosen by nobody else: the runner's own, or root's.
bool IsOwnedByRunnerOrRoot(uid_t uid);
// "nobody (uid 65534)", or the number alone where the user has no name.
std::string OwnerName(uid_t uid);

// Follows path to where the output goes: a missing last name is a place to
// make the file in, unless a link names it (a link to nothing is refused).
// Refuses, with why set, a link on the way that belongs to another user
// than the runner or root or that lies in a folder where another user can
// rename entries, a FIFO or a device in such a folder, a path that cannot be
// followed (a missing folder, a loop of links, a name that is no folder),
// and whatever cannot be told.
bool FindOutputPlace(const char* path, OutputPlace& place, std::string& why);
