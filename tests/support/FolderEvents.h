// The names that appear in a folder while a test watches it, from inotify: what a writer made
// there, temporaries that were gone again by the end included.
#pragma once

#include <string>
#include <vector>

namespace purmok::test {

class FolderEvents
{
public:
    /// Watches `folder` from now on. Throws std::runtime_error when inotify can't watch it.
    explicit FolderEvents(const std::string& folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    /// Each name given to a file in the folder since the last call (created, linked or renamed
    /// there), in order: "+NAME" for a new name, ">NAME" for a rename onto it.
    std::vector<std::string> seen();

private:
    int m_fd = -1;
};

} // namespace purmok::test
