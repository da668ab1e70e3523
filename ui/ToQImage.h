// The core's pictures as Qt images, for painting.
#pragma once

#include "display/Canvas.h"
#include "display/DIBSection.h"

#include <QImage>

namespace purmok {

/// The pixels of `section` as an indexed image with the colours its storage was made with; a
/// null image when it has no storage. The image owns a copy of the pixels.
QImage toQImage(const TBitmapSection& section);

/// The pixels of `canvas` as an RGB32 image; the image owns a copy.
QImage toQImage(const Canvas& canvas);

} // namespace purmok
