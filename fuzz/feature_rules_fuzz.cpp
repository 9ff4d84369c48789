// Feature rules: a rule that parses prints to a text that parses to the same
// text and the same value on every platform.
#include "selvo/config/feature_rules.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = selvo::parseFeatureRules(text);
    const auto* ok = std::get_if<selvo::FeatureRulesParseOk>(&parsed);
    if (!ok)
        return 0;
    const QString printed = ok->root->toString();
    const auto again = selvo::parseFeatureRules(printed);
    const auto* okAgain = std::get_if<selvo::FeatureRulesParseOk>(&again);
    if (!okAgain || okAgain->root->toString() != printed)
        std::abort();
    for (int flags = 0; flags < 16; ++flags) {
        const selvo::PlatformRulesContext context(flags & 1, flags & 2, flags & 4, flags & 8);
        if (ok->root->eval(context) != okAgain->root->eval(context))
            std::abort();
    }
    return 0;
}
