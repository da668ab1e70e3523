// libFuzzer target over import: the input's first byte picks the rate and the width, the rest is
// a sound file of any format libsndfile reads, imported from memory (standard input's way) and
// again from a file (the window's way). No input may crash, overrun, convert an out-of-range
// value or NaN to an integer, or import differently from memory and from a file; an imported
// sound's fields must agree with its bytes.
#include "exchange/Import.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace purmok;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "import check failed: %s\n", what);
    __builtin_trap();
}

void check(bool ok, const char* what)
{
    if (!ok) {
        fail(what);
    }
}

/// The file the input is written to, in a directory of this process's own; set once by
/// LLVMFuzzerInitialize, read by every run.
std::string g_dir;
std::string g_input;

void checkOutcome(const ImportOutcome& out, const ImportChoice& choice)
{
    if (out.refusal) {
        check(!importRefusalMessage(*out.refusal, "in").empty() && !out.sound.Data,
              "a refusal without its message");
        return;
    }
    const WaveSlot& s = out.sound;
    const std::int64_t width = choice.bits / 8;
    check(s.Format.nSamplesPerSec == choice.rate && s.Format.nChannels == 1 &&
              s.Format.wBitsPerSample == choice.bits,
          "the sound's format is not the choice");
    check(s.SampleCount <= maxImportFrames(choice.rate) + 2, "longer than a sound may be");
    check(std::int64_t{s.ByteCount} == std::int64_t{s.SampleCount} * width,
          "the byte count disagrees with the samples");
    check(s.ByteCount == 0 || (s.Data && std::int64_t(s.Data->size()) == s.ByteCount),
          "the buffer disagrees with the byte count");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // In memory when the system offers it.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "purmok-import-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("the harness could not make its temporary directory");
    }
    g_dir = pattern;
    g_input = g_dir + "/input";
    std::atexit([] { std::filesystem::remove_all(g_dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    ImportChoice choice;
    choice.rate = kEditorRates[data[0] % kEditorRates.size()];
    choice.bits = (data[0] & 0x10) != 0 ? 8 : 16;
    std::vector<std::uint8_t> bytes(data + 1, data + size);

    const SoundInput memory = SoundInput::memory("(standard input)", bytes);
    const ImportOutcome probe = probeImport(memory);
    check(!probe.refusal || !importRefusalMessage(*probe.refusal, "in").empty(),
          "a probe refused without its message");
    ImportOutcome fromMemory;
    try {
        fromMemory = importSound(memory, choice);
    } catch (const std::exception&) {
        return 0; // the resampler out of memory, or a sound too large to hold
    }
    checkOutcome(fromMemory, choice);

    {
        std::ofstream file(g_input, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            fail("the input file can't be written");
        }
    }
    ImportOutcome fromFile;
    try {
        fromFile = importSound(SoundInput::file(g_input), choice);
    } catch (const std::exception&) {
        fail("a file threw where its bytes in memory did not");
    }
    checkOutcome(fromFile, choice);
    check((fromFile.refusal ? std::optional(fromFile.refusal->kind) : std::nullopt) ==
              (fromMemory.refusal ? std::optional(fromMemory.refusal->kind) : std::nullopt),
          "a file and its bytes in memory were judged apart");
    check(fromFile.sound.Data == fromMemory.sound.Data,
          "a file and its bytes in memory imported apart");

    // The import that reports its progress (the window's and the command line's) resamples and
    // encodes a block at a time: the same sound, byte for byte.
    ImportOutcome inBlocks;
    try {
        inBlocks = importSound(memory, choice, ReadProgress{});
    } catch (const std::exception&) {
        fail("the import a block at a time threw where the whole one did not");
    }
    checkOutcome(inBlocks, choice);
    check(!inBlocks.refusal == !fromMemory.refusal &&
              inBlocks.sound.Data == fromMemory.sound.Data &&
              inBlocks.sound.SampleCount == fromMemory.sound.SampleCount,
          "the import a block at a time and the whole one imported apart");
    return 0;
}
