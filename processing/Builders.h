// The edit and format builders the document is lent.
#pragma once

#include "document/Document.h"

namespace purmok {

/// CreateWave and HenkanWave as the document's candidate builders. Holds no state.
class ProcessingBuilders final : public CandidateBuilders
{
public:
    WaveSlot buildEdit(const Document& doc, std::uint32_t& RandSeed) const override;
    WaveSlot buildFormat(const WaveSlot& current, FormatChoice choice) const override;
};

} // namespace purmok
