// Message boxes that record what they were asked to show and answer from a script.
#pragma once

#include "document/Messages.h"

#include <deque>
#include <string>
#include <vector>

namespace purmok::test {

class RecordingMessages : public Messages
{
public:
    enum class Kind { Message, Confirm, Warning, Error };
    struct Box
    {
        Kind kind;
        std::string text;
    };

    explicit RecordingMessages(Language language = Language::Japanese) : Messages(language) {}

    void beep() override { ++beeps; }
    void showError(const std::string& text) override { boxes.push_back({Kind::Error, text}); }

    int beeps = 0;
    std::vector<Box> boxes;
    /// Answers given in order; when a script runs out, the safe answer (cancel, no).
    std::deque<ConfirmAnswer> confirmAnswers;
    std::deque<bool> warningAnswers;

protected:
    void messageBox(const std::string& text) override { boxes.push_back({Kind::Message, text}); }
    ConfirmAnswer confirmBox(const std::string& text) override
    {
        boxes.push_back({Kind::Confirm, text});
        return next(confirmAnswers, ConfirmAnswer::Cancel);
    }
    bool warningBox(const std::string& text) override
    {
        boxes.push_back({Kind::Warning, text});
        return next(warningAnswers, false);
    }

private:
    template <typename T> static T next(std::deque<T>& script, T fallback)
    {
        if (script.empty()) {
            return fallback;
        }
        T answer = script.front();
        script.pop_front();
        return answer;
    }
};

} // namespace purmok::test
