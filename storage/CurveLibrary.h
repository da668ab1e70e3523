// The curve library: curve files on the disk and the folder they are kept in.
#pragma once

#include "curve/CurveFile.h"
#include "storage/ScratchDir.h"

#include <istream>
#include <string>

namespace purmok {

/// What reading a curve file gave.
struct CurveFileOutcome
{
    bool readFailed = false; ///< the file could not be opened or read; `reason` says why
    std::string reason;      ///< the system's words for a failed read
    CurveTextOutcome text;   ///< the curve or why the text is not one, when it was read
};

/// Reads the curve file at `path`: at most kMaxCurveTextBytes + 1 bytes, so a long file is
/// refused as too long without being read whole. Never throws for a missing or wrong file.
CurveFileOutcome readCurveFile(const std::string& path);

/// The same over a stream (the command line's standard input).
CurveFileOutcome readCurveStream(std::istream& in);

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
