#include "selvo_deroruda/src/kit/core/platform/log_addresses.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace selvo::ui {
namespace {

TEST(AddressForLog, KeepsTheAddressAndDropsItsSecrets)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.test/builds/hashes.json?X-Amz-Signature=abc&e=1", "https://cdn.test/builds/hashes.json"},
        {"https://app.selvo.local/?ref=app#top", "https://app.selvo.local/"},
        {"http://user:pass@127.0.0.1:8080/packages/x.js#L3", "http://127.0.0.1:8080/packages/x.js"},
        {"https://plain.test/a/b", "https://plain.test/a/b"},
        {"data:text/plain,hello", "data:text/plain,hello"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(addressForLog(QUrl(QString::fromUtf8(in))), QString::fromUtf8(out)) << in;
}

}  // namespace
}  // namespace selvo::ui
