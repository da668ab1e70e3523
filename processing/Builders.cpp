// The edit and format builders the document is lent.
#include "processing/Builders.h"

#include "processing/Conversion.h"
#include "processing/CreateWave.h"

namespace purmok {

WaveSlot ProcessingBuilders::buildEdit(const Document& doc, std::uint32_t& RandSeed) const
{
    return CreateWave(doc, RandSeed);
}

WaveSlot ProcessingBuilders::buildFormat(const WaveSlot& current, FormatChoice choice) const
{
    return HenkanWave(current, choice);
}

} // namespace purmok
