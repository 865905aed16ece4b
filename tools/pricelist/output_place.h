// Where the tool's output goes.  The path is followed one name at a time,
// so that every symbolic link on the way is seen with its owner and its
// folder.  Another user decides nothing of where the list goes: a link is
// followed only when it belongs to the user who runs the tool or to root,
// and lies where no other user can rename entries.  In a folder where
// another user can, and below it, that user chooses what lies at each name
// (also among root's links, FIFOs and folders), so there no link is
// followed and nothing is written into a FIFO or a device, whoever owns
// them.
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

// What a FIFO or a character device of that mode is called in messages.
const char* KindOf(mode_t mode);
// Whether the user who runs the tool may take a link, a FIFO or a device
// of the owner uid as chosen by nobody else: the runner's own, or root's.
bool IsOwnedByRunnerOrRoot(uid_t uid);
// "nobody (uid 65534)", or the number alone where the user has no name.
std::string OwnerName(uid_t uid);

// Follows path to where the output goes: a missing last name is a place to
// make the file in, unless a link names it (a link to nothing is refused).
// Refuses, with why set, a link on the way that belongs to another user
// than the runner or root or that lies in or below a folder where another
// user can rename entries, a FIFO or a device there, a path that cannot be
// followed (a missing folder, a loop of links, a name that is no folder),
// and whatever cannot be told.
bool FindOutputPlace(const char* path, OutputPlace& place, std::string& why);
