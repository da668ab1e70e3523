// The slot boundary: a failure that ends the user's action is shown, and the program goes on.
#pragma once

#include "base/Errors.h"
#include "document/Messages.h"
#include "ui/QtStrings.h"
#include "ui/Texts.h"

#include <exception>
#include <new>
#include <string>

namespace purmok {

/// Runs `body`; an exception that leaves it (an IoError of the scratch file, a SizeError, memory
/// running out) is shown in the general error box instead of unwinding into Qt's event loop,
/// which treats an exception leaving a slot as undefined behaviour. Every slot body runs inside.
/// The message is in the language of `messages`.
template <typename Body> void guarded(Messages& messages, Body&& body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        messages.showError(txs(texts::kOutOfMemory));
    } catch (const std::exception& e) {
        messages.showError(messageIn(e, messages.language()));
    }
}

} // namespace purmok
