#include "selvo/core/transport_texts.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/form_panel.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresTestEnv;

// s1 with the identity the index shows: texts, a banner with metadata, both
// images, an address, two configured countries and an unverified domain.
void layIdentityOverSeed()
{
    auto& server = StoresTestEnv::server();
    ordered_json s1 = server.item("stores", "s1");
    s1["title"] = "Boutique Nour — Alger";
    s1["description"] = "Mode et maison, livrée dans les 58 wilayas.";
    s1["banner"] = {{"title", "Livraison gratuite dès 5000 DA"}, {"url", "https://nour.example.dz/promo"},
                    {"enabled", true}, {"metadata", {{"k", 1}}}};
    s1["iconUrl"] = "I";
    s1["logoUrl"] = "http://127.0.0.1:1/missing-logo.png";
    s1["address"] = {{"city", "Alger"}, {"state", "16"}, {"country", "DZ"}, {"street", "12 rue Didouche"},
                     {"zip", "16000"}, {"location", nullptr}, {"metadata", ordered_json::object()}};
    s1["configs"]["selectedCountry"] = "DZ";
    s1["configs"]["countries"] = ordered_json::parse(
        R"([{"code":"DZ","name":"Algeria","nativeName":"الجزائر"},{"code":"TN","name":"Tunisia","nativeName":"تونس"}])");
    s1["domain"] = {{"name", "nour.example.dz"}, {"verifiedAt", nullptr}, {"metadata", ordered_json::object()}};
    server.put("stores", s1);
    server.clearLog();
}

class SettingsIndexTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        layIdentityOverSeed();
    }
    void openIndex(const QString& storeId = QStringLiteral("s1"))
    {
        openStore(storeId);
        view = show(createStoreSettingsIndexPage(storeId, sdkStoreSettingsCalls(), nullptr));
        advance(400);
    }
    void type(QLineEdit* input, const QString& text)
    {
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        if (text.isEmpty())
            QTest::keyClick(input, Qt::Key_Backspace);
        else
            QTest::keyClicks(input, text);
    }
    [[nodiscard]] QLineEdit* input(const char* name) const { return find<QLineEdit>(QLatin1String(name)); }
    [[nodiscard]] QString shown(const char* row) const
    {
        auto* value = find<QWidget>(QLatin1String(row) + QStringLiteral("Value"));
        auto* badge = value ? value->findChild<TextOrFlag*>() : nullptr;
        return badge ? badge->shownText() : QString();
    }
    void save()
    {
        auto* dialog = window->findChild<FormDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->submit();
    }
    QWidget* view = nullptr;
};

TEST_F(SettingsIndexTest, TheIndexShowsTheStoreAndEveryTilePushesItsPage)
{
    openIndex();
    shot(QStringLiteral("settings_index_en"));
    EXPECT_EQ(shown("settingsRowName"), QStringLiteral("Boutique Nour"));
    EXPECT_EQ(shown("settingsRowTagline"), QStringLiteral("Livraison gratuite dès 5000 DA"));
    EXPECT_EQ(shown("settingsRowDomain"), QStringLiteral("nour.example.dz"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("settingsDomainVerified")), nullptr);  // not verified
    EXPECT_EQ(find<QLabel>(QStringLiteral("settingsRowLocationSubtitle"))->text(), QStringLiteral("الجزائر"));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("settingsStoreVerified"))->isVisible());

    const std::pair<const char*, const char*> tiles[] = {
        {"images", "images"},         {"subdomain", "subdomain"},        {"colors", "colors"},
        {"branches", "branches"},     {"contacts", "contacts"},          {"shipping", "shipping"},
        {"customLabels", "custom-labels"}, {"customStatuses", "custom-statuses"},
        {"abandonedCarts", "abandoned-carts"}, {"categories", "categories"}, {"members", "members"},
        {"apiKeys", "api-keys"},      {"delete", "delete"},
    };
    for (const auto& [tile, path] : tiles) {
        auto* widget = find<QWidget>(QStringLiteral("settingsTile_") + QLatin1String(tile));
        ASSERT_NE(widget, nullptr) << tile;
        navigation->pushed.clear();
        click(widget);
        ASSERT_EQ(navigation->pushed.size(), 1u) << tile;
        EXPECT_EQ(navigation->pushed[0], QStringLiteral("/stores/s1/settings/") + QLatin1String(path));
    }
    // Only "Delete Store" draws in the error colour.
    const QColor error = RootScope::themeOf(view).colors.error;
    for (QWidget* tile : view->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^settingsTile_")))) {
        const bool destructive = tile->objectName() == QStringLiteral("settingsTile_delete");
        EXPECT_EQ(tile->property("foreground").value<QColor>() == error, destructive) << tile->objectName().toStdString();
    }
    // The panel tiles open their editors; the domain row opens the site.
    click(find<QWidget>(QStringLiteral("settingsTile_countries")));
    advance(400);
    EXPECT_NE(find<QWidget>(QStringLiteral("modularCountries")), nullptr);
    topRoute()->dismiss();
    advance(400);
    click(find<QWidget>(QStringLiteral("settingsRowDomain")));
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0], QUrl(QStringLiteral("https://nour.example.dz")));
    launcher->answer = false;
    click(find<QWidget>(QStringLiteral("settingsRowDomain")));
    EXPECT_EQ(snackText(), QStringLiteral("Error opening link"));
    EXPECT_TRUE(storeWrites().empty());
}

TEST_F(SettingsIndexTest, BackReturnsToThePageBelowElseToTheStoresOverview)
{
    // Pushed from the overview's link, back pops; opened in place from the sidebar, it goes to the overview.
    for (const bool poppable : {true, false}) {
        openIndex();
        navigation->poppable = poppable;
        navigation->gone.clear();
        navigation->pops = 0;
        click(find<QToolButton>(QStringLiteral("settingsIndexBack")));
        EXPECT_EQ(navigation->pops, poppable ? 1 : 0);
        EXPECT_EQ(navigation->gone, poppable ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("/stores/s1")});
    }
    EXPECT_TRUE(storeWrites().empty());
}

TEST_F(SettingsIndexTest, TheImageIsTheLogoElseTheIconElseThePlaceholder)
{
    struct Case {
        std::optional<std::string> logo, icon;
        std::optional<QString> url;
    };
    const Case cases[] = {{"L", "I", QStringLiteral("L")}, {std::nullopt, "I", QStringLiteral("I")},
                          {std::nullopt, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        ordered_json s1 = seedStore("s1");
        s1["logoUrl"] = c.logo ? ordered_json(*c.logo) : ordered_json(nullptr);
        s1["iconUrl"] = c.icon ? ordered_json(*c.icon) : ordered_json(nullptr);
        StoresTestEnv::server().put("stores", s1);
        openIndex();
        auto* image = view->findChild<QWidget*>(QStringLiteral("storeSettingsImage"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->property("shownUrl").isValid() ? std::optional(image->property("shownUrl").toString()) : std::nullopt,
                  c.url);
        EXPECT_EQ(image->width(), c.url ? 300 : 100);
        delete view;
    }
}

TEST_F(SettingsIndexTest, TheNameIsSentAsTypedAndShownOnceTheHolderMergedIt)
{
    openIndex();
    auto snacks = recordSnacks();
    click(find<QToolButton>(QStringLiteral("settingsEditName")));
    shot(QStringLiteral("settings_edit_name_en"));
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        type(input("store_nameField"), blank);
        save();
        settle();
        EXPECT_EQ(find<QLabel>(QStringLiteral("store_nameFieldMessage"))->text(),
                  QStringLiteral("This field cannot be empty."));
    }
    EXPECT_TRUE(storeWrites().empty());
    type(input("store_nameField"), QStringLiteral(" x "));
    QTest::keyClick(input("store_nameField"), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return shown("settingsRowName") == QStringLiteral(" x "); }));
    ASSERT_EQ(storeWrites().size(), 1u);
    EXPECT_EQ(storeWrites()[0].dump(), R"({"name":" x "})");
    advance(400);
    EXPECT_EQ(window->findChild<FormDialog*>(), nullptr);
    advance(30000);
    EXPECT_EQ(*snacks, (std::vector<QString>{QStringLiteral("Update..."), QStringLiteral("Updated successfully")}));
}

// A text dialog saved as it opened sends nothing: the name, title or
// description a teammate wrote while it was open stays. A changed one goes.
TEST_F(SettingsIndexTest, ATextDialogSavedAsItOpenedKeepsATeammatesNewerText)
{
    openIndex();
    struct Case {
        const char* edit;
        const char* field;
        const char* key;
    };
    const Case cases[] = {{"settingsEditName", "store_nameField", "name"},
                          {"settingsEditTitle", "store_titleField", "title"},
                          {"settingsEditDescription", "store_descriptionField", "description"}};
    for (const Case& c : cases) {
        click(find<QToolButton>(QLatin1String(c.edit)));
        ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
        s1[c.key] = std::string("Teammate ") + c.key;
        StoresTestEnv::server().put("stores", s1);
        save();
        ASSERT_TRUE(waitFor([&] { return window->findChild<FormDialog*>() == nullptr; })) << c.key;
        settle();
        EXPECT_TRUE(storeWrites().empty()) << c.key;
        EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")[c.key], std::string("Teammate ") + c.key);
    }
    // A changed one goes, once told of the teammate's title this page had not heard of.
    click(find<QToolButton>(QStringLiteral("settingsEditTitle")));
    type(input("store_titleField"), QStringLiteral("Mine"));
    save();
    ASSERT_TRUE(dialogRefuses());
    EXPECT_TRUE(storeWrites().empty());
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"title":"Mine"})");
}

// A text typed in a dialog while a teammate wrote another into that field:
// the save tells it and sends nothing, the row shows the teammate's text and
// the dialog keeps the typed one; saving again sends it.
TEST_F(SettingsIndexTest, ATextChangedHereAndByATeammateIsToldBeforeItGoes)
{
    openIndex();
    struct Case {
        const char* edit;
        const char* field;
        const char* key;
        const char* row;
    };
    const Case cases[] = {{"settingsEditName", "store_nameField", "name", "settingsRowName"},
                          {"settingsEditTitle", "store_titleField", "title", "settingsRowTitle"},
                          {"settingsEditDescription", "store_descriptionField", "description", "settingsRowDescription"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        StoresTestEnv::server().clearLog();
        click(find<QToolButton>(QLatin1String(c.edit)));
        type(input(c.field), QStringLiteral("Mine"));
        ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
        const std::string theirs = std::string("Teammate ") + c.key;
        s1[c.key] = theirs;
        StoresTestEnv::server().put("stores", s1);
        save();
        ASSERT_TRUE(dialogRefuses());
        EXPECT_EQ(messagesOf(*window->findChild<FormDialog*>()->error()),
                  QStringList{QStringLiteral("This was changed elsewhere while you were editing, so nothing was saved. "
                                             "The page shows it as it is saved now; the form keeps your value, and "
                                             "saving again puts it in place of that one.")});
        EXPECT_TRUE(storeWrites().empty());
        EXPECT_EQ(input(c.field)->text(), QStringLiteral("Mine"));
        EXPECT_TRUE(waitFor([&] { return shown(c.row) == QString::fromStdString(theirs); })) << shown(c.row).toStdString();

        save();
        ASSERT_TRUE(waitFor([&] { return window->findChild<FormDialog*>() == nullptr; }));
        ASSERT_EQ(storeWrites().size(), 1u);
        EXPECT_EQ(storeWrites()[0].dump(), std::string(R"({")") + c.key + R"(":"Mine"})");
        advance(400);
    }
}

TEST_F(SettingsIndexTest, RefusalsStayInTheDialog)
{
    openIndex();
    StoresTestEnv::server().script(
        "PUT", "/stores/s1",
        Answer::json(422, {{"errors", {{{"message", "Title taken"}, {"field", "title"}},
                                       {{"message", "Other problem"}}}}}),
        1);
    click(find<QToolButton>(QStringLiteral("settingsEditTitle")));
    type(input("store_titleField"), QStringLiteral("Nouveau"));
    save();
    ASSERT_TRUE(waitFor([&] { return !find<QLabel>(QStringLiteral("store_titleFieldMessage"))->text().isEmpty(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("store_titleFieldMessage"))->text(), QStringLiteral("Title taken"));
    auto* dialog = window->findChild<FormDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->error().has_value());
    EXPECT_EQ(messagesOf(*dialog->error()), (QStringList{QStringLiteral("Title taken"), QStringLiteral("Other problem")}));
    topRoute()->dismiss();
    advance(400);

    Answer cut = Answer::json(200, ordered_json::object());
    cut.dropConnection = true;
    StoresTestEnv::server().script("PUT", "/stores/s1", cut, 1);
    click(find<QToolButton>(QStringLiteral("settingsEditDescription")));
    type(input("store_descriptionField"), QStringLiteral("Autre"));
    save();
    ASSERT_TRUE(waitFor([&] { return window->findChild<FormDialog*>()->error().has_value(); }));
    // No answer: the transport's words, in the merchant's language.
    EXPECT_EQ(messagesOf(*window->findChild<FormDialog*>()->error()),
              QStringList{QString::fromStdString(selvo::transportTexts().unreachable)});
    EXPECT_EQ(shown("settingsRowDescription"), QStringLiteral("Mode et maison, livrée dans les 58 wilayas."));
}

TEST_F(SettingsIndexTest, TheTaglineChecksItsFieldsAndKeepsTheBannerMetadata)
{
    openIndex();
    click(find<QToolButton>(QStringLiteral("settingsEditTagline")));
    shot(QStringLiteral("settings_edit_tagline_en"));
    type(input("taglineTitleField"), QString(256, u't'));
    EXPECT_EQ(find<QLabel>(QStringLiteral("taglineTitleFieldMessage"))->text(),
              QStringLiteral("Value must have a length less than or equal to 255."));
    type(input("taglineTitleField"), QString(255, u't'));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("taglineTitleFieldMessage"))->isHidden());
    type(input("taglineUrlField"), QString());
    save();
    settle();
    EXPECT_FALSE(find<QLabel>(QStringLiteral("taglineUrlFieldMessage"))->isHidden());
    EXPECT_TRUE(storeWrites().empty());
    type(input("taglineUrlField"), QStringLiteral("nour.example.dz/soldes"));
    find<QCheckBox>(QStringLiteral("taglineEnabledSwitch"))->setChecked(false);
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"banner":{"title":")" + std::string(255, 't') +
                                           R"(","url":"nour.example.dz/soldes","enabled":false,"metadata":{"k":1}}})");
}

// The tagline and address dialogs send what was changed in them over what was
// written elsewhere while they were open (a teammate, another screen).
TEST_F(SettingsIndexTest, TaglineAndAddressSavesKeepAWriteMadeWhileTheyWereOpen)
{
    openIndex();
    click(find<QToolButton>(QStringLiteral("settingsEditTagline")));
    StoreUpdate hidden;
    hidden.banner = *stores->state().store->banner;
    hidden.banner->enabled = false;
    writeElsewhere(hidden);
    type(input("taglineTitleField"), QStringLiteral("Soldes d'hiver"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"banner":{"title":"Soldes d'hiver","url":"https://nour.example.dz/promo",)"
                                       R"("enabled":false,"metadata":{"k":1}}})");
    ASSERT_TRUE(waitFor([&] {
        auto* dialog = window->findChild<FormDialog*>();
        return !dialog || !dialog->isVisible();
    }));
    advance(400);
    StoresTestEnv::server().clearLog();

    click(find<QToolButton>(QStringLiteral("settingsEditLocation")));
    advance(400);
    StoreUpdate moved;
    moved.address = *stores->state().store->address;
    moved.address->street = "3 rue Larbi Ben M'hidi";
    moved.address->zip = "16001";
    writeElsewhere(moved);
    find<QComboBox>(QStringLiteral("addressCountryField"))->setCurrentIndex(1);
    emit find<QComboBox>(QStringLiteral("addressCountryField"))->activated(1);
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"address":{"city":"Alger","state":"16","country":"TN",)"
                                       R"("street":"3 rue Larbi Ben M'hidi","zip":"16001","location":null,"metadata":{}}})");
}

// The tagline's title typed while a teammate changed that title and the
// address: the save tells it and sends nothing; saving again sends the typed
// title with the teammate's address, not the one the dialog still shows.
TEST_F(SettingsIndexTest, ATaglineFieldChangedHereAndByATeammateIsToldBeforeItGoes)
{
    openIndex();
    click(find<QToolButton>(QStringLiteral("settingsEditTagline")));
    type(input("taglineTitleField"), QStringLiteral("Soldes d'hiver"));
    StoreUpdate theirs;
    theirs.banner = *stores->state().store->banner;
    theirs.banner->title = "Soldes de printemps";
    theirs.banner->url = "https://nour.example.dz/printemps";
    writeElsewhere(theirs);
    StoresTestEnv::server().clearLog();
    save();
    ASSERT_TRUE(dialogRefuses());
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(input("taglineTitleField")->text(), QStringLiteral("Soldes d'hiver"));

    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"banner":{"title":"Soldes d'hiver","url":"https://nour.example.dz/printemps",)"
                                       R"("enabled":true,"metadata":{"k":1}}})");
}

TEST_F(SettingsIndexTest, TheImagesPanelSendsBothAddressesAndCancelSendsNothing)
{
    openIndex();
    click(find<QPushButton>(QStringLiteral("changeImagesButton")));
    advance(400);
    shot(QStringLiteral("settings_images_panel_en"));
    emit find<ImagePickerAndUploader>(QStringLiteral("storeLogoField"))->uploaded(QStringLiteral("https://cdn/new.png"));
    topRoute()->dismiss();
    advance(400);
    EXPECT_TRUE(storeWrites().empty());

    click(find<QPushButton>(QStringLiteral("changeImagesButton")));
    advance(400);
    emit find<ImagePickerAndUploader>(QStringLiteral("storeLogoField"))->removed();
    window->findChild<FormPanel*>()->submit();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"logoUrl":null,"iconUrl":"I"})");
}

// An image written elsewhere while the panel is open (a teammate, the logo
// studio) stays: the panel sends the slot it changed and the other as stored.
TEST_F(SettingsIndexTest, AnImageWrittenElsewhereWhileThePanelIsOpenStays)
{
    openIndex();
    click(find<QPushButton>(QStringLiteral("changeImagesButton")));
    advance(400);
    StoreUpdate elsewhere;
    elsewhere.iconUrl = "https://cdn/elsewhere.png";
    writeElsewhere(elsewhere);
    emit find<ImagePickerAndUploader>(QStringLiteral("storeLogoField"))->uploaded(QStringLiteral("https://cdn/new.png"));
    window->findChild<FormPanel*>()->submit();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"logoUrl":"https://cdn/new.png","iconUrl":"https://cdn/elsewhere.png"})");
}

// Save pressed while a dropped logo is on its way waits for it, busy: a
// refused upload sends nothing and keeps the panel open with its message; a
// stored one sends its address, not the old one.
TEST_F(SettingsIndexTest, AnImagesSaveDuringTheLogosUploadSendsTheNewAddress)
{
    selvo::testing::AnswerGate refused;
    selvo::testing::AnswerGate stored;
    auto uploads = std::make_shared<std::atomic<int>>(0);
    StoresTestEnv::server().route(
        "POST", "/services/files",
        [uploads, first = refused.held(), second = stored.held()](const selvo::testing::LoggedRequest&) {
            if ((*uploads)++ == 0) {
                first.wait_for(std::chrono::seconds(60));
                return std::optional(Answer::json(500, {{"message", "disk full"}}));
            }
            second.wait_for(std::chrono::seconds(60));
            return std::optional(Answer::json(200, {{"name", "new.png"}, {"path", "stores/s1/settings/new.png"}}));
        });
    openIndex();
    click(find<QPushButton>(QStringLiteral("changeImagesButton")));
    advance(400);
    auto* logo = find<ImagePickerAndUploader>(QStringLiteral("storeLogoField"));
    auto* save = find<BusyButton>(QStringLiteral("formPanelSubmit"));
    auto dropLogo = [&](int upload) {
        QMimeData data;
        data.setData(QStringLiteral("image/png"), QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
        auto dropping = logo->dropZone()->drop(data);
        ASSERT_TRUE(waitFor([&] { return *uploads == upload; }));
        ASSERT_TRUE(logo->isUploading());
        click(save);
        click(save);
        EXPECT_TRUE(save->isBusy());
    };

    dropLogo(1);
    refused.open();
    ASSERT_TRUE(waitFor([&] { return !save->isBusy(); }));
    settle();
    EXPECT_TRUE(storeWrites().empty());
    ASSERT_NE(window->findChild<FormPanel*>(), nullptr);
    EXPECT_TRUE(find<AlertCard>(QStringLiteral("formErrorCard"))->isVisible());

    dropLogo(2);
    EXPECT_TRUE(storeWrites().empty());
    stored.open();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    const std::string sent = storeWrites()[0].dump();
    EXPECT_NE(sent.find("stores/s1/settings/new.png"), std::string::npos) << sent;
    EXPECT_NE(sent.find(R"("iconUrl":"I")"), std::string::npos) << sent;
    advance(400);
    EXPECT_EQ(storeWrites().size(), 1u);
}

TEST_F(SettingsIndexTest, TheDomainIsRemovedOnlyOnDelete)
{
    openIndex();
    for (const char* answer : {"cancel", "dismiss", "delete"}) {
        click(find<QToolButton>(QStringLiteral("settingsDeleteDomain")));
        advance(400);
        if (answer == std::string("cancel"))
            click(find<QPushButton>(QStringLiteral("domainDeleteCancel")));
        else if (answer == std::string("dismiss"))
            topRoute()->dismiss();
        else
            click(find<QPushButton>(QStringLiteral("domainDeleteConfirm")));
        advance(400);
    }
    ASSERT_TRUE(waitFor([&] { return !storeWrites().empty(); }));
    EXPECT_EQ(storeWrites().size(), 1u);
    EXPECT_EQ(storeWrites()[0].dump(), R"({"domain":null})");
    ASSERT_TRUE(waitFor([&] { return shown("settingsRowDomain") == QStringLiteral("Domain name"); }));
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("settingsDeleteDomain"))->isHidden());
}

TEST_F(SettingsIndexTest, TheQrCodeCarriesThePayloadAndBothButtonsCopyIt)
{
    openIndex();
    click(find<QToolButton>(QStringLiteral("settingsQrCode")));
    advance(400);
    shot(QStringLiteral("settings_qr_en"));
    const QString payload = QStringLiteral(R"({"version":1,"type":"store","data":"s1"})");
    for (const char* button : {"qrCopyIcon", "qrCopyButton"}) {
        QApplication::clipboard()->clear();
        auto* copy = find<QAbstractButton>(QLatin1String(button));
        ASSERT_NE(copy, nullptr);
        click(copy);
        EXPECT_EQ(QApplication::clipboard()->text(), payload) << button;
    }
}

TEST_F(SettingsIndexTest, TheAddressDialogAndTheLocationPageSaveTheAddress)
{
    openIndex();
    click(find<QToolButton>(QStringLiteral("settingsEditLocation")));
    advance(400);
    shot(QStringLiteral("settings_address_dialog_en"));
    auto* country = find<QComboBox>(QStringLiteral("addressCountryField"));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->currentText(), QStringLiteral("الجزائر"));
    topRoute()->dismiss();
    advance(400);
    EXPECT_TRUE(storeWrites().empty());  // Cancel sends nothing

    click(find<QToolButton>(QStringLiteral("settingsEditLocation")));
    advance(400);
    find<QComboBox>(QStringLiteral("addressCountryField"))->setCurrentIndex(1);
    emit find<QComboBox>(QStringLiteral("addressCountryField"))->activated(1);
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"address":{"city":"Alger","state":"16","country":"TN","street":"12 rue Didouche",)"
                                       R"("zip":"16000","location":null,"metadata":{}}})");
    ASSERT_TRUE(waitFor(
        [&] { return find<QLabel>(QStringLiteral("settingsRowLocationSubtitle"))->text() == QStringLiteral("تونس"); }));
}

TEST_F(SettingsIndexTest, TheLocationPageReadsAlgeriaWithoutCountriesAndSavesItsAddress)
{
    openStore(QStringLiteral("s6"));
    auto* page = show(createLocationSettingsView(QStringLiteral("s6"), nullptr));
    advance(400);
    shot(QStringLiteral("settings_location_en"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("locationCountry"))->text(), QStringLiteral("Algeria"));
    click(find<QToolButton>(QStringLiteral("locationEdit")));
    advance(400);
    auto* country = find<QComboBox>(QStringLiteral("addressCountryField"));
    ASSERT_NE(country, nullptr);
    // Nothing configured to pick: the field names the country the address keeps, and where countries are added.
    EXPECT_FALSE(country->isEnabled());
    EXPECT_EQ(country->count(), 1);
    EXPECT_EQ(country->currentText(), QStringLiteral("Algeria"));
    auto* hint = find<QLabel>(QStringLiteral("addressCountryHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Manage countries the store operates in"));
    shot(QStringLiteral("settings_address_dialog_no_countries_en"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites("s6").size() == 1; }));
    EXPECT_EQ(storeWrites("s6")[0]["address"]["country"], "dz");
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr || topRoute()->isCompleted(); }));
    (void)page;
}

// The address dialog stays open while its write is on its way, busy, and
// closes only once it is accepted; a refused or failed write is told in the
// dialog, which keeps the country picked, and Save again sends it.
TEST_F(SettingsIndexTest, TheAddressDialogKeepsThePickedCountryUntilTheWriteIsAccepted)
{
    const struct Case {
        const char* name;
        Answer answer;
        QString told;
    } cases[] = {
        {"refused", Answer::json(422, {{"errors", {{{"message", "Address refused"}}}}}), QStringLiteral("Address refused")},
        {"server failure", Answer::json(500, {{"message", "Store service down"}}), QStringLiteral("Store service down")},
        {"no words", Answer::json(503, ordered_json::object()),
         QStringLiteral("Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layIdentityOverSeed();
        openIndex();
        selvo::testing::AnswerGate gate;
        StoresTestEnv::server().route("PUT", "/stores/s1", gate.holdFirstThenAnswer(c.answer));
        click(find<QToolButton>(QStringLiteral("settingsEditLocation")));
        advance(400);
        QPointer<FormDialog> dialog = window->findChild<FormDialog*>(QStringLiteral("storeAddressDialog"));
        ASSERT_TRUE(dialog);
        const QPointer<Route> route = Route::of(dialog);
        auto* country = dialog->findChild<QComboBox*>(QStringLiteral("addressCountryField"));
        country->setCurrentIndex(1);
        emit country->activated(1);
        save();
        ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
        // On its way: still open and busy, a second Save sends nothing more.
        auto* submit = dialog->findChild<BusyButton*>(QStringLiteral("formDialogSubmit"));
        EXPECT_FALSE(route->isCompleted());
        EXPECT_TRUE(submit->isBusy());
        save();
        gate.open();
        ASSERT_TRUE(waitFor([&] { return dialog && dialog->error().has_value(); }));
        ASSERT_FALSE(route->isCompleted());
        EXPECT_FALSE(submit->isBusy());
        auto* alert = dialog->findChild<AlertCard*>();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(messagesOf(*dialog->error()), QStringList{c.told});
        EXPECT_EQ(country->currentText(), QStringLiteral("تونس"));
        EXPECT_EQ(storeWrites().size(), 1u);
        EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")["address"]["country"], "DZ");

        save();
        ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 2; }));
        EXPECT_EQ(storeWrites()[1]["address"]["country"], "TN");
        ASSERT_TRUE(waitFor([&] { return !route || route->isCompleted(); }));
        ASSERT_TRUE(waitFor(
            [&] { return find<QLabel>(QStringLiteral("settingsRowLocationSubtitle"))->text() == QStringLiteral("تونس"); }));
        advance(400);
        delete view;
        StoresTestEnv::server().clearLog();
    }
}

// A country picked here that a teammate changed to another meanwhile: the
// save tells it and sends nothing, the pick stays, and Save again sends it.
TEST_F(SettingsIndexTest, TheAddressDialogTellsACountryATeammateChangedMeanwhile)
{
    openIndex();
    click(find<QToolButton>(QStringLiteral("settingsEditLocation")));
    advance(400);
    auto* country = find<QComboBox>(QStringLiteral("addressCountryField"));
    ASSERT_NE(country, nullptr);
    country->setCurrentIndex(1);
    emit country->activated(1);
    StoreUpdate theirs;
    theirs.address = *stores->state().store->address;
    theirs.address->country = "MA";
    writeElsewhere(theirs);
    save();
    ASSERT_TRUE(dialogRefuses());
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(country->currentText(), QStringLiteral("تونس"));
    EXPECT_TRUE(messagesOf(*window->findChild<FormDialog*>()->error())
                    .join(QString())
                    .startsWith(QStringLiteral("This was changed elsewhere while you were editing, so nothing was saved.")));

    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["address"]["country"], "TN");
}

TEST_F(SettingsIndexTest, RestartingTheSetupClearsBothMarksThenOpensTheGuide)
{
    ordered_json s1 = seedStore("s1");
    s1["metadata"]["onboardingPassed"] = true;
    s1["metadata"]["onboardingSkipped"] = true;
    StoresTestEnv::server().put("stores", s1);
    openIndex();
    StoresTestEnv::server().script("PUT", "/stores/s1", Answer::json(500, {{"message", "down"}}), 1);
    click(find<QWidget>(QStringLiteral("settingsTile_restartSetup")));
    ASSERT_TRUE(waitFor([&] { return snackText() == QStringLiteral("down"); }));  // the server's words
    EXPECT_EQ(find<QWidget>(QStringLiteral("storeOnboardingView")), nullptr);  // a failed reset opens nothing

    click(find<QWidget>(QStringLiteral("settingsTile_restartSetup")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("storeOnboardingView")) != nullptr; }));
    const auto writes = storeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_FALSE(writes[1]["metadata"].contains("onboardingPassed"));
    EXPECT_FALSE(writes[1]["metadata"].contains("onboardingSkipped"));
}

// Each edit opened from the keyboard has its first field focused, Tab walks
// the fields in reading order, Escape closes it and the focus is back on the
// edit button, in both directions.
TEST_F(SettingsIndexTest, EditDialogsFocusTheirFirstFieldAndGiveTheFocusBack)
{
    struct Case {
        const char* opener;
        QStringList walk;  // the focus on opening, then after each Tab
    };
    const QString cancel = QStringLiteral("formDialogCancel");
    const QString submit = QStringLiteral("formDialogSubmit");
    const Case cases[] = {
        {"settingsEditName", {QStringLiteral("store_nameField"), cancel, submit}},
        {"settingsEditTagline",
         {QStringLiteral("taglineTitleField"), QStringLiteral("taglineUrlField"), QStringLiteral("taglineEnabledSwitch"),
          cancel, submit}},
        {"settingsEditLocation", {QStringLiteral("addressCountryField"), cancel, submit}},
    };
    for (Language language : {Language::en, Language::ar}) {
        openScreen(1280, 900, language);
        openIndex();
        for (const Case& c : cases) {
            auto* opener = find<QAbstractButton>(QLatin1String(c.opener));
            ASSERT_NE(opener, nullptr) << c.opener;
            opener->setFocus(Qt::TabFocusReason);
            QTest::keyClick(opener, Qt::Key_Space);
            advance(400);
            QStringList walk;
            for (int i = 0; i < c.walk.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walk << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
            EXPECT_EQ(walk, c.walk) << c.opener << " " << codeOf(language).toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            advance(400);
            EXPECT_EQ(topRoute(), nullptr) << c.opener;
            EXPECT_EQ(QApplication::focusWidget(), opener) << c.opener;
        }
        EXPECT_TRUE(storeWrites().empty());
        delete view;
    }
}

TEST_F(SettingsIndexTest, GalleryScreenshots)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1280, 900, language);
        openIndex();
        const QString suffix = suffixOf(language);
        shot(QStringLiteral("settings_index_") + suffix);
        view->findChild<QScrollArea*>()->verticalScrollBar()->setValue(100000);
        shot(QStringLiteral("settings_index_end_") + suffix);
        click(find<QToolButton>(QStringLiteral("settingsEditTagline")));
        shot(QStringLiteral("settings_edit_tagline_") + suffix);
        topRoute()->dismiss();
        advance(400);
        click(find<QPushButton>(QStringLiteral("changeImagesButton")));
        shot(QStringLiteral("settings_images_panel_") + suffix);
        topRoute()->dismiss();
        advance(400);
        click(find<QToolButton>(QStringLiteral("settingsQrCode")));
        shot(QStringLiteral("settings_qr_") + suffix);
        topRoute()->dismiss();
        advance(400);
        click(find<QToolButton>(QStringLiteral("settingsEditLocation")));
        shot(QStringLiteral("settings_address_dialog_") + suffix);
        topRoute()->dismiss();
        advance(400);
        click(find<QToolButton>(QStringLiteral("settingsDeleteDomain")));
        shot(QStringLiteral("settings_domain_delete_") + suffix);
        topRoute()->dismiss();
        advance(400);
        // A title typed here that a teammate changed meanwhile: the dialog says so.
        click(find<QToolButton>(QStringLiteral("settingsEditTitle")));
        type(input("store_titleField"), QStringLiteral("Mine"));
        ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
        const ordered_json title = s1["title"];
        s1["title"] = "Teammate";
        StoresTestEnv::server().put("stores", s1);
        save();
        ASSERT_TRUE(dialogRefuses());
        advance(400);
        shot(QStringLiteral("settings_changed_meanwhile_") + suffix);
        topRoute()->dismiss();
        advance(400);
        s1["title"] = title;
        StoresTestEnv::server().put("stores", s1);
        delete view;
        show(createLocationSettingsView(QStringLiteral("s1"), nullptr));
        shot(QStringLiteral("settings_location_") + suffix);
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
