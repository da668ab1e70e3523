// The exceptions of a failure that ends the user's action.
#pragma once

#include <stdexcept>
#include <string>

namespace purmok {

/// A file could not be written (or read where no user message applies). Carries the path.
class IoError : public std::runtime_error
{
public:
    IoError(const std::string& path, const std::string& message)
        : std::runtime_error(message), m_path(path)
    {
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// A sound whose size can't be represented or allocated (a file can declare an absurd rate).
class SizeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace purmok
