// The two-language message table: every message, menu caption, axis title and column heading
// that the code builds at run time. Message k is stored as the pair (English, Russian) at
// entries 2k and 2k + 1; `language` selects the column for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

inline constexpr int MessageCount = 125;

// Interface language: 0 English, 1 Russian. Read once at start-up (LoadLanguageSetting).
extern int32_t language;

// The texts, UTF-8. Entries of message numbers that have no text are empty.
extern const std::array<std::string_view, 2 * MessageCount> messageTable;

// Text of message k in the current language: entry 2k + language. Throws std::out_of_range
// when k is not a message number or `language` is not 0 or 1.
std::string MessageText(int k);
// Text of message k in the given language (same checks).
std::string MessageText(int k, int32_t lang);

// The caption pairs every view uses, filled once at start-up (FillCaptionPairs) in the
// interface language: parameter kinds (messages 103, 104), data kinds (105, 106) and layer
// sizes (101 thickness, 121 depth).
extern std::array<std::string, 2> parameterCaptions;
extern std::array<std::string, 2> dataKindCaptions;
extern std::array<std::string, 2> layerSizeCaptions;
void FillCaptionPairs();

}  // namespace quor
