// The exceptions of a failure that ends the user's action.
#pragma once

#include "base/MessageText.h"
#include "base/Texts.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace purmok {

/// A file could not be written (or read where no user message applies). Carries the path and
/// the reason (the system's words for the cause, such as strerror's) as values, beside the whole
/// message the user is shown.
class IoError : public std::runtime_error
{
public:
    IoError(std::string path, std::string reason, const std::string& message)
        : std::runtime_error(message), m_path(std::move(path)), m_reason(std::move(reason))
    {
    }

    /// The writer's failure: the path, an empty line, the failure text and the reason in
    /// brackets.
    static IoError writeFailed(const std::string& path, const std::string& reason)
    {
        return IoError(path, reason, aboutFile(path, texts::kWriteFailed + (" (" + reason + ")")));
    }

    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

/// A sound whose size can't be represented or allocated (a file can declare an absurd rate).
class SizeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace purmok
