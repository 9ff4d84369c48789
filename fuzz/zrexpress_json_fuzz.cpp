// The ZR Express pasted JSON: any text gives credentials or a message, never
// both; credentials are trimmed, filled and carry a tenant that is a UUID.
#include "fuzz/fuzz_quiet.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/carriers/zrexpress_rules.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

#ifdef SELVO_FUZZ_FROM_SOURCES
// The category the carrier wizard defines for the rules' log lines.
Q_LOGGING_CATEGORY(lcCarrierSetup, "selvo.carriers")
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvo::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::ui::integrations;
    static const ZrTexts texts{.apiKeyRequired = "key required",
                               .apiKeyShort = "key short",
                               .tenantRequired = "tenant required",
                               .tenantInvalid = "tenant invalid",
                               .jsonEmpty = "empty",
                               .jsonInvalid = "invalid",
                               .secretMissing = "secret missing",
                               .tenantMissing = "tenant missing"};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ZrJsonReading reading = readZrexpressJson(text, texts);
    if (bool(reading.credentials) == bool(reading.error))
        std::abort();
    if (const auto& c = reading.credentials) {
        if (c->apiKey.isEmpty() || c->apiKey != c->apiKey.trimmed() || c->tenantId != c->tenantId.trimmed() ||
            !selvo::ui::isUuid(c->tenantId, true) || validateZrTenantId(c->tenantId, texts))
            std::abort();
        (void)maskZrApiKey(c->apiKey);
    }
    return 0;
}
