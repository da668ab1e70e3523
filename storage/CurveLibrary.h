// The curve library: curve files on the disk and the folder they are kept in.
#pragma once

#include "curve/CurveFile.h"
#include "storage/ScratchDir.h"

#include <istream>
#include <string>

namespace purmok {

/// Reads the curve file at `path`: at most kMaxCurveTextBytes + 1 bytes, so a long file is
/// refused as too long without being read whole. A file that can't be opened or read, or is no
/// regular file, is refused as OpenFailed with the system's words in `detail`; a text that is no
/// curve as parseCurveText refuses it. Never throws for a missing or wrong file.
CurveTextOutcome readCurveFile(const std::string& path);

/// The same over a stream (the command line's standard input).
CurveTextOutcome readCurveStream(std::istream& in);

/// Writes `curve` as a curve text to `path` through the atomic writer: the file is replaced whole
/// or not at all, and an existing file the user may not write is refused. Throws IoError naming
/// `path`.
void writeCurveFile(const std::string& path, const EditCurve& curve);

/// The library's folder, ending in "/": "$XDG_DATA_HOME/purmok/curves/" when that variable holds
/// an absolute path, else "$HOME/.local/share/purmok/curves/"; "" when neither is known.
/// Creates nothing.
std::string curveLibraryDir(const EnvLookup& getEnv);

/// curveLibraryDir with this process's environment, then creates the folder and the ones on the
/// way to it when missing. "" when no folder is known or it can't be made: the dialogs then
/// start where they would anyway.
std::string prepareCurveLibraryDir();

} // namespace purmok
