#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace selvo::testing {

// The words of Arabic letters (their marks with them) in a UTF-8 text, in order.
// Anything else ends a word: spaces, digits, punctuation, Latin letters, bytes
// that are no UTF-8.
inline std::vector<std::string> arabicWords(std::string_view utf8)
{
    const auto arabic = [](char32_t c) {
        return (c >= 0x0610 && c <= 0x061A) || (c >= 0x0620 && c <= 0x065F) || (c >= 0x066E && c <= 0x06D3) ||
               c == 0x06D5 || (c >= 0x06FA && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
               (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
    };
    std::vector<std::string> words;
    std::string word;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = i + length <= utf8.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next >> 6) == 0x2;
            c = (c << 6) | (next & 0x3F);
        }
        if (whole && length > 1 && arabic(c)) {
            word.append(utf8.substr(i, length));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
        i += whole ? length : 1;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

}  // namespace selvo::testing
