// Reading the kind of an outcome's refusal in a test's table.
#pragma once

#include "base/Refusal.h"

#include <optional>

namespace purmok::test {

/// The kind of a refusal; none for an input taken.
inline std::optional<RefusalKind> kindOf(const std::optional<Refusal>& refusal)
{
    return refusal ? std::optional(refusal->kind) : std::nullopt;
}

} // namespace purmok::test
