#include "selvo_deroruda/src/integrations/clarity/clarity_rules.h"

#include <gtest/gtest.h>

namespace selvo::ui::integrations {
namespace {

TEST(ClarityRules, WizardIdFormAndSettingsCharacters)
{
    const struct {
        const char* id;
        bool wizard;
        bool settings;
    } cases[] = {
        {"k3j9x2", true, true},
        {"  k3j9x2mq  ", true, true},
        {"k3j9x", false, true},
        {"K3J9X2", false, true},
        {"ProjAB12", false, true},
        {"abcdefghij0123456789abcdefghij01", true, true},    // 32
        {"abcdefghij0123456789abcdefghij012", false, true},  // 33
        {"k3j9-x2", false, false},
        {"ab<c>12", false, false},
        {"k3j9\"x2", false, false},
        {"<script>(function(c,l,a,r,i,t,y){})(window, \"k3j9x2\");</script>", false, false},
        {"", false, false},
        {"   ", false, false},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromUtf8(c.id);
        EXPECT_EQ(isClarityProjectId(id), c.wizard) << c.id;
        EXPECT_EQ(isSafeClarityId(id), c.settings) << c.id;
    }
    EXPECT_FALSE(isClarityProjectId(QString::fromUtf8("k3j9x\u00e9"))) << "ASCII only";
    EXPECT_FALSE(isSafeClarityId(QString::fromUtf8("k3j9x\u00e9")));
}

TEST(ClarityRules, RecordTrimsAndDropsAnEmptyKey)
{
    const ClarityIntegration keyed = clarityRecord(false, QStringLiteral("  k3j9x2mq "), QStringLiteral("  ck-1  "));
    EXPECT_FALSE(keyed.active);
    EXPECT_EQ(keyed.trackingCode, "k3j9x2mq");
    EXPECT_EQ(keyed.apiKey, std::optional<std::string>("ck-1"));
    EXPECT_TRUE(keyed.metadata.empty());
    EXPECT_EQ(clarityRecord(true, QStringLiteral("k3j9x2"), QStringLiteral("   ")).apiKey, std::nullopt);
}

}  // namespace
}  // namespace selvo::ui::integrations
