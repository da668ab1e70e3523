// Comments of the form NAME=value added to a FLAC file or an Ogg Vorbis or Ogg Opus file that
// libsndfile has written. libsndfile writes only its own few names (TITLE, ARTIST...), while the
// loop points players and engines read are LOOPSTART and LOOPLENGTH.
#pragma once

#include <string>
#include <vector>

namespace purmok {

/// Which kind of file addVorbisComments edits.
enum class CommentedFile {
    Flac,      ///< a FLAC file: its VORBIS_COMMENT metadata block
    OggVorbis, ///< the Vorbis comment header, the second of three header packets
    OggOpus,   ///< the OpusTags header, the second of two header packets
};

/// Adds `comments` ("NAME=value" each) to the comments of the file at `path`, which is
/// rewritten in place: the file's own comments are kept, and every other byte of its audio
/// stays the same (an Ogg file's later pages are renumbered, and their checksums with them).
/// Throws IoError naming `path` when it can't be read or written or is not such a file.
void addVorbisComments(const std::string& path, CommentedFile kind,
                       const std::vector<std::string>& comments);

} // namespace purmok
