// The exceptions of a failure that ends the user's action.
#pragma once

#include "base/Catalogue.h"
#include "base/MessageText.h"
#include "base/Texts.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace purmok {

/// A file could not be written (or read where no user message applies). Carries the path and
/// the reason (the system's words for the cause, such as strerror's) as values, beside the whole
/// message the user is shown: what() in Japanese, message() in any language.
class IoError : public std::runtime_error
{
public:
    /// A failure whose message is `message` in every language (a path and the system's words).
    IoError(std::string path, std::string reason, const std::string& message)
        : std::runtime_error(message), m_path(std::move(path)), m_reason(std::move(reason))
    {
    }

    /// The writer's failure: the path, an empty line, the failure text and the reason in
    /// brackets.
    static IoError writeFailed(const std::string& path, const std::string& reason)
    {
        IoError failure(path, reason, writeFailedMessage(path, reason, Language::Japanese));
        failure.m_text = texts::kWriteFailed;
        return failure;
    }

    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

    /// The message in `language`.
    std::string message(Language language) const
    {
        return m_text ? writeFailedMessage(m_path, m_reason, language) : std::string(what());
    }

private:
    static std::string writeFailedMessage(const std::string& path, const std::string& reason,
                                          Language language)
    {
        return aboutFile(path, translated(texts::kWriteFailed, language) + (" (" + reason + ")"));
    }

    std::string m_path;
    std::string m_reason;
    const char* m_text = nullptr; ///< the catalogue's text the message is made of; none for one
                                  ///< that reads the same in every language
};

/// A sound whose size can't be represented or allocated (a file can declare an absurd rate).
/// Its message is one of the catalogue's texts, after the name of the file it concerns when
/// there is one: what() in Japanese, message() in any language.
class SizeError : public std::runtime_error
{
public:
    explicit SizeError(const char* text, std::string subject = {})
        : std::runtime_error(messageOf(text, subject, Language::Japanese)), m_text(text),
          m_subject(std::move(subject))
    {
    }

    /// The file the sound came from; empty when none was named.
    const std::string& subject() const { return m_subject; }

    /// The message in `language`.
    std::string message(Language language) const { return messageOf(m_text, m_subject, language); }

private:
    static std::string messageOf(const char* text, const std::string& subject, Language language)
    {
        const char* words = translated(text, language);
        return subject.empty() ? std::string(words) : aboutFile(subject, words);
    }

    const char* m_text;
    std::string m_subject;
};

/// The words of `failure` for the user in `language`: an IoError's or a SizeError's message in
/// that language, any other exception's own.
inline std::string messageIn(const std::exception& failure, Language language)
{
    if (const auto* io = dynamic_cast<const IoError*>(&failure)) {
        return io->message(language);
    }
    if (const auto* size = dynamic_cast<const SizeError*>(&failure)) {
        return size->message(language);
    }
    return failure.what();
}

} // namespace purmok
