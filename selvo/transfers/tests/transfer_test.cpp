#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/model/parse.h"
#include "selvo/transfers/qr_code_payload.h"
#include "selvo/transfers/transfer.h"
#include "selvo/transfers/transfer_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

namespace {

using selvo::testing::runTask;
using selvo::testing::sharedServer;

std::string transfer(const char* type, const char* amount = "500", const char* extra = "")
{
    std::string out = R"({"id":"t1","createdAt":"2024-01-01T00:00:00Z","debitAccountId":"a1",)";
    out.append(R"("creditAccountId":"a2","amount":)").append(amount).append(R"(,"type":)").append(type);
    return out.append(extra).append("}");
}

}  // namespace

TEST(QRCodePayloadTest, TheStoreCodeIsWrittenWithoutSpacesInItsKeyOrder)
{
    const QRCodePayload code = QRCodePayload::store("s1");
    EXPECT_EQ(code.toJsonText(), R"({"version":1,"type":"store","data":"s1"})");
    EXPECT_EQ(parseModel<QRCodePayload>(code.toJsonText()), code);
    EXPECT_EQ(QRCodePayload::store(R"(a "b")").toJsonText(), R"({"version":1,"type":"store","data":"a \"b\""})");
}

TEST(TransferTest, WritesEveryFieldAndKeepsTheAmountAsReceived)
{
    const Transfer plain = parseModel<Transfer>(transfer(R"("user_transfer")"));
    EXPECT_EQ(plain.type, TransferType::userTransfer);
    EXPECT_EQ(plain.toJson().dump(),
              R"({"id":"t1","createdAt":"2024-01-01T00:00:00.000Z","debitAccountId":"a1","creditAccountId":"a2",)"
              R"("amount":500,"type":"user_transfer","referenceId":null,"description":null,"metadata":{}})");
    EXPECT_NE(plain.toString().find("type: TransferType.userTransfer"), std::string::npos) << plain;

    const Transfer full = parseModel<Transfer>(
        transfer(R"("ai_generation")", "12.5", R"(,"referenceId":"g1","description":"Logo","metadata":{"model":"x"})"));
    EXPECT_EQ(full.toJson()["amount"].dump(), "12.5");
    EXPECT_EQ(full.toJson()["type"].dump(), R"("ai_generation")");
    const Transfer again = parseModel<Transfer>(full.toJson().dump());
    EXPECT_EQ(again, full);
    EXPECT_EQ(again.hash(), full.hash());
}

TEST(TransferTest, UnknownKindsReadAsUnknownEntriesOtherFaultsFail)
{
    for (const char* type : {R"("userTransfer")", R"("cashback")", R"("Refund")"}) {
        const Transfer entry = parseModel<Transfer>(transfer(type));
        EXPECT_FALSE(entry.type.isKnown()) << type;
        EXPECT_EQ(entry.toJson()["type"].dump(), type);
    }
    for (const std::string& bad : {transfer("null"), transfer("3"), transfer(R"("refund")", R"("500")"),
                                   std::string(R"({"id":"t1","createdAt":"2024-01-01T00:00:00Z","amount":1,)"
                                               R"("type":"refund"})")})
        EXPECT_THROW((void)parseModel<Transfer>(bad), JsonReadError) << bad;
}

TEST(TransferRepositoryTest, APageWithAnUnknownKindStillReads)
{
    sharedServer().reset();
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    TransferRepository transfers{client};
    sharedServer().script("GET", "/transfers",
                          {200, "[" + transfer(R"("deposit")") + "," + transfer(R"("cashback")") + "]"});
    const auto page = runTask(transfers.list(1));
    ASSERT_EQ(page.data.size(), 2u);
    EXPECT_EQ(page.data[0].type, TransferType::deposit);
    EXPECT_EQ(page.data[1].type.wire(), "cashback");
    EXPECT_EQ(sharedServer().requests("GET", "/transfers").size(), 1u);
}

}  // namespace selvo
