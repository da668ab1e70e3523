// A temporary folder removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace purmok::test {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, ending in the path separator, as the document's program directory does.
    std::string path() const { return m_path.string() + "/"; }
    /// A file name inside the folder.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

/// The names in `folder`, hidden ones included: what a writer left there.
std::set<std::string> namesIn(const std::string& folder);

} // namespace purmok::test
