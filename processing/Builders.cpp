// The edit and format builders the document is lent.
#include "processing/Builders.h"

#include "processing/Conversion.h"
#include "processing/CreateWave.h"

namespace purmok {

WaveSlot ProcessingBuilders::CreateWave(const WaveSlot& current, const EditSettings& settings,
                                        std::uint32_t& RandSeed, const WaveSlot* mixSource) const
{
    return buildEdit(current, settings, RandSeed, mixSource);
}

WaveSlot ProcessingBuilders::HenkanWave(const WaveSlot& current, FormatChoice choice) const
{
    return purmok::HenkanWave(current, choice);
}

} // namespace purmok
