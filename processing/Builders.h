// The edit and format builders the document is lent.
#pragma once

#include "document/Candidates.h"

namespace purmok {

/// The curve-driven edits and the format change as the document's candidate builders. Holds no
/// state.
class ProcessingBuilders final : public CandidateBuilders
{
public:
    WaveSlot CreateWave(const WaveSlot& current, const EditSettings& settings,
                        std::uint32_t& RandSeed, const WaveSlot* mixSource) const override;
    WaveSlot HenkanWave(const WaveSlot& current, FormatChoice choice) const override;
};

} // namespace purmok
