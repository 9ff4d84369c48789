#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

class PresencePagesTest : public ui::testing::StoreSettingsFixture {
protected:
    static selvo::testing::StandInServer& server() { return ui::testing::StoresTestEnv::server(); }
    void openPage(QWidget* (*create)(const QString&, QWidget*), const QString& storeId = QStringLiteral("s1"))
    {
        openStore(storeId);
        page = show(create(storeId, nullptr));
    }
    void typeSlug(const QString& text)
    {
        auto* input = find<QLineEdit>(QStringLiteral("subdomainField"));
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, text);
    }
    [[nodiscard]] QString slugMessage() const
    {
        auto* label = find<QLabel>(QStringLiteral("subdomainFieldMessage"));
        return label && label->isVisible() ? label->text() : QString();
    }
    QWidget* page = nullptr;
};

TEST_F(PresencePagesTest, SubdomainIsCheckedThenSavedAsTyped)
{
    ordered_json s1 = seedStore("s1");
    s1["domain"] = {{"name", "shop.dz"}};
    server().put("stores", s1);
    openPage(&createSubdomainSettingsView);
    EXPECT_EQ(find<TextOrFlag>(QStringLiteral("subdomainAddress"))->shownText(), subdomainText(QStringLiteral("nour")));
    click(find<QWidget>(QStringLiteral("subdomainCard")));
    ASSERT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_EQ(launcher->launchedExternally[0].toString(), subdomainText(QStringLiteral("nour")));

    click(find<QToolButton>(QStringLiteral("subdomainEdit")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("subdomainField"))->text(), QStringLiteral("nour"));
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case refused[] = {
        {"", "This field cannot be empty."},
        {"   ", "This field cannot be empty."},
        {"My-shop", "The slug must be in English and contain only lowercase letters, numbers, and hyphens"},
        {"2shop", "The slug must be in English and contain only lowercase letters, numbers, and hyphens"},
    };
    for (const Case& c : refused) {
        typeSlug(QString::fromLatin1(c.typed));
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        EXPECT_EQ(slugMessage(), QString::fromLatin1(c.message)) << c.typed;
    }
    EXPECT_TRUE(storeWrites().empty());

    server().script("PUT", "/stores/s1",
                    {422, R"({"errors":[{"message":"The slug has already been taken","field":"slug"}]})"}, 1);
    typeSlug(QStringLiteral("taken"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return slugMessage() == QStringLiteral("The slug has already been taken"); }));
    EXPECT_NE(find<QWidget>(QStringLiteral("subdomainDialog")), nullptr);

    typeSlug(QStringLiteral("shop-2"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("subdomainDialog")) == nullptr; }));
    EXPECT_EQ(storeWrites().back().dump(), R"({"slug":"shop-2"})");
    ASSERT_TRUE(waitFor([&] {
        return find<TextOrFlag>(QStringLiteral("subdomainAddress"))->shownText() == subdomainText(QStringLiteral("shop-2"));
    }));

    // A cancelled edit does not carry over.
    click(find<QToolButton>(QStringLiteral("subdomainEdit")));
    typeSlug(QStringLiteral("abandoned"));
    topRoute()->dismiss();
    settle();
    click(find<QToolButton>(QStringLiteral("subdomainEdit")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("subdomainField"))->text(), QStringLiteral("shop-2"));

    // Saved as it opened: nothing is sent, and a teammate's newer slug stays.
    ordered_json renamed = server().item("stores", "s1");
    renamed["slug"] = "teammate";
    server().put("stores", renamed);
    const std::size_t sent = storeWrites().size();
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("subdomainDialog")) == nullptr; }));
    settle();
    EXPECT_EQ(storeWrites().size(), sent);
    EXPECT_EQ(server().item("stores", "s1")["slug"], "teammate");
}

TEST_F(PresencePagesTest, AFailedOpeningIsTold)
{
    openPage(&createSubdomainSettingsView);
    launcher->answer = false;
    click(find<QWidget>(QStringLiteral("subdomainCard")));
    ASSERT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("An error occurred while opening the link")); }));
}

TEST_F(PresencePagesTest, KeysCopyTheTextsShownOfTheCurrentStore)
{
    openPage(&createApiKeysSettingsView);
    const Store& store = *stores->state().store;
    const QString key = find<QLabel>(QStringLiteral("apiKeyRowValue"))->text();
    EXPECT_EQ(key, QString::fromStdString(store.getApiKey()));
    EXPECT_EQ(find<QLabel>(QStringLiteral("storeIdRowValue"))->text(), QStringLiteral("s1"));
    auto snacks = recordSnacks();
    server().clearLog();
    click(find<QToolButton>(QStringLiteral("apiKeyRowCopy")));
    click(find<QToolButton>(QStringLiteral("storeIdRowCopy")));
    EXPECT_EQ(launcher->copied, (std::vector<QString>{key, QStringLiteral("s1")}));
    ASSERT_TRUE(waitFor([&] { return !snacks->empty(); }));
    EXPECT_TRUE(snacks->front().contains(QStringLiteral("Code copied successfully")));
    // Copying asks the platform nothing (the hub's own traffic aside).
    for (const auto& request : server().requests())
        EXPECT_EQ(request.path.rfind("/api/v1/stores", 0), std::string::npos) << request.method << ' ' << request.path;
}

TEST_F(PresencePagesTest, CartsSwitchWritesTheWholeMetadataEachTime)
{
    ordered_json s1 = seedStore("s1");
    s1["metadata"] = {{"templateData", {{"a", 1}}}, {"onboardingPassed", true}};
    server().put("stores", s1);
    openPage(&createAbandonedCartsSettingsView);
    auto* toggle = find<QAbstractButton>(QStringLiteral("abandonedCartsSwitch"));
    EXPECT_FALSE(toggle->isChecked());
    click(toggle);
    // Another screen (or a teammate) writes a key meanwhile; the next write keeps it.
    ASSERT_TRUE(waitFor([&] { return toggle->isChecked() && storeWrites().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return server().item("stores", "s1")["metadata"].contains("abandonedCartsRecoveryDisabled"); }));
    ordered_json stored = server().item("stores", "s1");
    stored["metadata"]["onboardingSkipped"] = true;
    server().put("stores", stored);
    click(toggle);
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 2 && !toggle->isChecked(); }));
    EXPECT_EQ(storeWrites()[0].dump(),
              R"({"metadata":{"templateData":{"a":1},"onboardingPassed":true,"abandonedCartsRecoveryDisabled":true}})");
    EXPECT_EQ(storeWrites()[1].dump(),
              R"({"metadata":{"templateData":{"a":1},"onboardingPassed":true,"abandonedCartsRecoveryDisabled":false,"onboardingSkipped":true}})");
}

TEST_F(PresencePagesTest, ARefusedCartsWriteKeepsTheStoredValue)
{
    openPage(&createAbandonedCartsSettingsView);
    server().script("PUT", "/stores/s1", {500, R"({"message":"down"})"}, 1);
    auto* toggle = find<QAbstractButton>(QStringLiteral("abandonedCartsSwitch"));
    click(toggle);
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    advance(100);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(stores->state().store->metadata.contains("abandonedCartsRecoveryDisabled"));
}

TEST_F(PresencePagesTest, DeletionOpensAnEmailAndSendsNothing)
{
    openPage(&createDeleteStoreSettingsView);
    server().clearLog();
    click(find<QPushButton>(QStringLiteral("deleteStoreButton")));
    ASSERT_EQ(launcher->launched.size(), 1u);
    const QUrl mail = launcher->launched[0];
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.toEncoded(),
              QByteArray("mailto:" SELVO_TEST_SUPPORT_EMAIL "?subject=") +
                  QUrl::toPercentEncoding(QStringLiteral("Delete my store")) + "&body=" +
                  QUrl::toPercentEncoding(QStringLiteral("Please delete my store")));
    for (const auto& request : server().requests())
        EXPECT_EQ(request.path.rfind("/api/v1/stores", 0), std::string::npos) << request.method << ' ' << request.path;
}

TEST_F(PresencePagesTest, GalleryPictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const QString suffix = suffixOf(language);
        openScreen(1000, 640, language);
        openPage(&createSubdomainSettingsView);
        shot(QStringLiteral("subdomain_page_") + suffix);
        click(find<QToolButton>(QStringLiteral("subdomainEdit")));
        typeSlug(QStringLiteral("My-shop"));
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        shot(QStringLiteral("subdomain_dialog_") + suffix);
        topRoute()->dismiss();
        openPage(&createApiKeysSettingsView);
        shot(QStringLiteral("api_keys_") + suffix);
        openPage(&createAbandonedCartsSettingsView);
        shot(QStringLiteral("abandoned_carts_") + suffix);
        openPage(&createDeleteStoreSettingsView);
        shot(QStringLiteral("delete_store_") + suffix);
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
