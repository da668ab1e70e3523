// The options and help of purmok-cli render. A recipe may import a sound file and may export
// its sound, both of which need libsndfile: like import and export, render runs in the
// dynamically linked twin purmok-cli-exchange, and purmok-cli declares its options for the
// command list and the help and hands it over.
#pragma once

#include "cli/Batch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace purmok::cli {

/// The most variations one run writes.
constexpr int kMaxVariations = 999;

/// What `render` was asked.
struct RenderOptions
{
    std::optional<int> variations;     ///< --variations N
    std::optional<std::uint64_t> seed; ///< --seed S; 1 without it
    std::optional<std::string> vary;   ///< --vary RANGES
    BatchOptions batch;
    std::vector<std::string> files; ///< RECIPE [OUT], or the recipes with --out-dir
};

/// Declares the options of `render` on `app`; they are stored in the result when parsed.
std::shared_ptr<RenderOptions> declareRenderOptions(CLI::App& app);

/// The command entry of `render`, with the `define` of the program that has it.
Command renderCommand(CommandRun (*define)(CLI::App&));

} // namespace purmok::cli
