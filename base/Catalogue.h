// The catalogue of the core's texts: each text of a core layer's Texts.h in English, for the
// layers without Qt and the statically linked purmok-cli.
//
// The texts are written in Japanese, marked with PURMOK_TEXT in the Texts.h of their layer.
// lupdate collects them, with the window's texts, into one translation source,
// translations/purmok_en.ts, where each gets its English; lrelease makes the window's catalogue
// of it, and the build makes this one of the same file (base/MakeCatalogue.cpp), so a text is
// translated once, in one place, for every program.
#pragma once

#include "base/Language.h"

#include <span>

/// Marks `text` as a text of the catalogue in `context` (the layer it belongs to, as lupdate
/// groups it); the value is the text itself, byte for byte.
#define PURMOK_TEXT(context, text) text

namespace purmok {

/// One text of the catalogue and its English.
struct CatalogueEntry
{
    const char* japanese;
    const char* english;
};

/// `text`, one of the core's texts, in `language`: the text itself in Japanese; in English its
/// translation, found by its content, or the text itself when the catalogue has none.
const char* translated(const char* text, Language language);

/// Every entry of the catalogue, in the order of the translation source.
std::span<const CatalogueEntry> catalogueEntries();

} // namespace purmok
