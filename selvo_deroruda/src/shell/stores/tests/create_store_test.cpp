#include "selvo_deroruda/src/shell/stores/create_store_dialog.h"
#include "selvo_deroruda/src/shell/stores/create_store_rules.h"
#include "selvo_deroruda/src/shell/stores/logo_field.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

TEST(SlugInputRuleTest, TheTextAsTypedBecomesASlug)
{
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"My Shop_2", "my-shop-2"}, {"Ma Boutique_1", "ma-boutique-1"}, {"1", ""}, {"-", ""},
        {"---abc", "-abc"},         {"-abc", "abc"},                    {"a  b", "a-b"}, {"Été", "été"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applySlugInputRule(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
    EXPECT_EQ(slugToSend(QStringLiteral("my-store-")), QStringLiteral("my-store"));
    EXPECT_EQ(slugToSend(QStringLiteral("my-store")), QStringLiteral("my-store"));
}

class CreateStoreTest : public StoresFixture {
public:
    ReraviriCreateStore* openDialog()
    {
        show(new QWidget);
        showCreateStoreDialog(screen);
        advance(300);
        auto* form = find<ReraviriCreateStore>(QStringLiteral("createStoreForm"));
        EXPECT_NE(form, nullptr);
        return form;
    }
    QLineEdit* name() const { return find<QLineEdit>(QStringLiteral("storeNameField")); }
    QLineEdit* slug() const { return find<QLineEdit>(QStringLiteral("storeSlugField")); }
    QLabel* slugHelp() const { return find<QLabel>(QStringLiteral("storeSlugHelp")); }
    QLabel* nameHelp() const { return find<QLabel>(QStringLiteral("storeNameHelp")); }
    BusyButton* submit() const { return find<BusyButton>(QStringLiteral("createStoreButton")); }
    void fill(const QString& storeName, const QString& storeSlug)
    {
        QTest::keyClicks(name(), storeName);
        QTest::keyClicks(slug(), storeSlug);
        settle();
    }
};

TEST_F(CreateStoreTest, TheSlugFieldFollowsTheRuleWhileTyping)
{
    openDialog();
    QTest::keyClicks(slug(), QStringLiteral("Ma Boutique_1"));
    EXPECT_EQ(slug()->text(), QStringLiteral("ma-boutique-1"));
    slug()->clear();
    QTest::keyClicks(slug(), QStringLiteral("9"));
    EXPECT_EQ(slug()->text(), QString());
    EXPECT_EQ(slugHelp()->text(), QStringLiteral("This field cannot be empty."));
    QTest::keyClicks(slug(), QStringLiteral("shop.dz"));
    EXPECT_EQ(slugHelp()->text(),
              QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens"));
}

TEST_F(CreateStoreTest, ThePayloadCarriesTheChoicesAndTheFixedStartingValues)
{
    auto* form = openDialog();
    fill(QStringLiteral("Ma Boutique"), QStringLiteral("ma-boutique-"));
    // A double press sends one request.
    QTest::mouseClick(submit(), Qt::LeftButton);
    QTest::mouseClick(submit(), Qt::LeftButton);
    EXPECT_EQ(form->status(), FetchStatus::loading);
    EXPECT_FALSE(name()->isEnabled());
    EXPECT_TRUE(submit()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !navigation->gone.empty(); }));
    const auto posted = StoresTestEnv::server().requests("POST", "/stores");
    ASSERT_EQ(posted.size(), 1u);
    const ordered_json body = posted[0].json();
    EXPECT_EQ(body["name"], "Ma Boutique");
    EXPECT_EQ(body["slug"], "ma-boutique");
    EXPECT_TRUE(body["logoUrl"].is_null());
    EXPECT_EQ(body["title"], "");
    EXPECT_EQ(body["decoration"]["primary"], 4280723098LL);
    EXPECT_EQ(body["decoration"]["onPrimary"], 0xFFFFFFFFLL);
    EXPECT_EQ(body["decoration"]["useLogoDarkFilter"], true);
    EXPECT_EQ(body["banner"]["title"], "Comprehensive offers and discounts");
    EXPECT_EQ(body["banner"]["enabled"], false);
    EXPECT_EQ(body["description"], "Description for the most beautiful store on the moon");
    EXPECT_EQ(body["contacts"][0]["type"], "telegram");
    EXPECT_EQ(body["contacts"][0]["name"], "selvo chat");
    ASSERT_EQ(body["defaultShippingRates"].size(), 58u);
    for (const auto& rate : body["defaultShippingRates"])
        EXPECT_EQ(rate.dump(), "[0,0]");
    EXPECT_EQ(body["integrations"].dump(), R"({"metadata":{},"sms":{},"telegram":{}})");

    // The dialog closes and goes to the new store, made current by the create stream.
    const auto created = ordered_json::parse(StoresTestEnv::server().items("stores").back().dump());
    const std::string id = created["id"];
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/stores/") + QString::fromStdString(id));
    EXPECT_TRUE(waitFor([&] { return stores->state().store && stores->state().store->id == id; }));
    advance(300);
    EXPECT_EQ(find<ReraviriCreateStore>(QStringLiteral("createStoreForm")), nullptr);
}

TEST_F(CreateStoreTest, TheBlackSwatchAndAServerRejection)
{
    openDialog();
    fill(QStringLiteral("Nour"), QStringLiteral("nour"));  // the seed's s1 has this slug
    click(find<QWidget>(QStringLiteral("swatch_black")));
    click(submit());
    ASSERT_TRUE(waitFor([&] { return find<AlertCard>(QStringLiteral("createStoreAlert")) != nullptr
                                     && find<AlertCard>(QStringLiteral("createStoreAlert"))->isVisible(); }));
    const auto posted = StoresTestEnv::server().requests("POST", "/stores");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json()["decoration"]["primary"], 4278190080LL);
    EXPECT_EQ(find<QLabel>(QStringLiteral("createStoreAlertBody"))->text(), QStringLiteral("The slug has already been taken"));
    EXPECT_EQ(slugHelp()->text(), QStringLiteral("The slug has already been taken"));
    EXPECT_TRUE(slug()->isEnabled());
    EXPECT_TRUE(navigation->gone.empty());
    // Editing keeps the server's message until the next submit.
    QTest::keyClicks(slug(), QStringLiteral("-dz"));
    EXPECT_EQ(slugHelp()->text(), QStringLiteral("The slug has already been taken"));

    StoresTestEnv::server().script("POST", "/stores", {500, R"({"message":"down"})"}, 1);
    click(submit());
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("createStoreAlertBody"))->text()
                                     != QStringLiteral("The slug has already been taken"); }));
    // The server's own words, not the answer's bare status line.
    EXPECT_EQ(find<QLabel>(QStringLiteral("createStoreAlertBody"))->text(), QStringLiteral("down"));
    EXPECT_EQ(slugHelp()->text(), QStringLiteral("The slug is the subdomain of your store"));

    // A failure that says nothing to the merchant reads in the language switched to.
    StoresTestEnv::server().script("POST", "/stores", {500, "{}"}, 1);
    click(submit());
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("createStoreAlertBody"))->text()
                                     == QStringLiteral("Something went wrong, please try again."); }));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("createStoreAlertBody"))->text()
                                     != QStringLiteral("Something went wrong, please try again."); }));
}

// A create whose answer never came may have made the store: the dialog looks
// for it (at once, else at the next Create; on the later pages of the user's
// stores too) and goes to it instead of making a second one or telling "slug
// taken"; while the stores cannot be read, a Create makes nothing, also once
// another slug was typed.
TEST_F(CreateStoreTest, ACreateThatLandedWithoutAnAnswerIsTakenNotMadeAgain)
{
    struct Case {
        const char* what;
        int unreadableLooks;
        const char* retypedSlug;  // typed before the last Create
        int ownedBefore = 0;      // the user's stores made before it, more than a page puts it past the first
    } cases[] = {{"found at once", 0, nullptr},
                 {"found at the next Create", 1, nullptr},
                 {"unreadable twice, then another slug", 2, "landed-other"},
                 {"found past the first page of the user's stores", 0, nullptr, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoresTestEnv::server().clearLog();
        navigation->gone.clear();
        selvo::testing::StandInServer* server = &StoresTestEnv::server();
        const std::string slugText = std::string("landed-") + std::to_string(&c - cases);
        server->route("POST", "/stores", [server](const selvo::testing::LoggedRequest& request)
                                             -> std::optional<selvo::testing::Answer> {
            ordered_json store = request.json();
            store["id"] = "s9" + std::to_string(server->items("stores").size());
            store["userId"] = "u1";
            store["members"] = ordered_json::object();
            store["createdAt"] = "2024-05-01T10:00:00.000000Z";
            store["updatedAt"] = "2024-05-01T10:00:00.000000Z";
            server->put("stores", store);
            Answer cut = Answer::json(200, store);
            cut.dropConnection = true;
            return cut;
        });
        for (int i = 0; i < c.ownedBefore; ++i)
            server->put("stores", {{"id", "owned" + std::to_string(i)},
                                   {"name", "Owned"},
                                   {"slug", "owned-" + std::to_string(i)},
                                   {"userId", "u1"},
                                   {"members", ordered_json::object()},
                                   {"createdAt", "2024-04-01T10:00:00.000000Z"},
                                   {"updatedAt", "2024-04-01T10:00:00.000000Z"}});
        if (c.unreadableLooks > 0)
            server->script("GET", "/stores", Answer::json(500, {{"message", "busy"}}), c.unreadableLooks);
        openDialog();
        fill(QStringLiteral("Landed"), QString::fromStdString(slugText));
        click(submit());
        for (int look = 0; look < c.unreadableLooks; ++look) {
            ASSERT_TRUE(waitFor([&] {
                auto* alert = find<AlertCard>(QStringLiteral("createStoreAlert"));
                return alert && alert->isVisible() && slug()->isEnabled();
            }));
            EXPECT_TRUE(navigation->gone.empty());
            if (c.retypedSlug && look + 1 == c.unreadableLooks) {
                slug()->clear();
                QTest::keyClicks(slug(), QString::fromUtf8(c.retypedSlug));
            }
            click(submit());
        }
        ASSERT_TRUE(waitFor([&] { return !navigation->gone.empty(); }));
        int made = 0;
        std::string id;
        for (const auto& store : server->items("stores"))
            if (const std::string madeSlug = store.value("slug", "");
                madeSlug == slugText || (c.retypedSlug && madeSlug == c.retypedSlug)) {
                ++made;
                id = store.value("id", "");
            }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(server->requests("POST", "/stores").size(), 1u);
        EXPECT_EQ(navigation->gone.back(), QStringLiteral("/stores/") + QString::fromStdString(id));
        EXPECT_TRUE(waitFor([&] { return stores->state().storeById(id) != nullptr; }));
        advance(300);
    }
}

// The name field has the cursor and Enter creates. Escape while the create is
// on its way closes the dialog; the late answer navigates nowhere, and the
// store still reaches the holder by the create stream.
TEST_F(CreateStoreTest, EscapeWhileCreatingClosesAndTheLateStoreStillArrives)
{
    auto* page = show(new QWidget);
    auto* opener = new QPushButton(page);
    opener->show();
    opener->setFocus();
    QObject::connect(opener, &QPushButton::clicked, opener, [opener] { showCreateStoreDialog(opener); });
    QTest::keyClick(opener, Qt::Key_Space);
    advance(300);
    ASSERT_TRUE(name()->hasFocus());
    selvo::testing::AnswerGate gate;
    auto arrived = std::make_shared<std::atomic<bool>>(false);
    StoresTestEnv::server().route("POST", "/stores",
                                  [held = gate.held(), arrived](const selvo::testing::LoggedRequest&)
                                      -> std::optional<selvo::testing::Answer> {
                                      *arrived = true;
                                      held.wait_for(std::chrono::seconds(60));
                                      return std::nullopt;
                                  });
    fill(QStringLiteral("Tard"), QStringLiteral("tard"));
    QTest::keyClick(slug(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return arrived->load(); }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    advance(300);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), opener);
    gate.open();
    ASSERT_TRUE(waitFor([&] {
        const auto& all = stores->state().stores;
        return std::any_of(all.begin(), all.end(), [](const Store& s) { return s.slug == "tard"; });
    }));
    advance(300);
    EXPECT_TRUE(navigation->gone.empty());
    EXPECT_EQ(StoresTestEnv::server().requests("POST", "/stores").size(), 1u);
}

// A create refused or failed after Escape closed the dialog is told over the
// window: the merchant would otherwise wait for a store that never comes.
TEST_F(CreateStoreTest, EscapeWhileCreatingStillTellsAFailure)
{
    struct Case {
        const char* what;
        Answer answer;
        QString told;
    } cases[] = {
        {"refused", Answer::json(422, {{"errors", {{{"field", "slug"}, {"message", "The slug has already been taken"}}}}}),
         QStringLiteral("The slug has already been taken")},
        {"server down", Answer::json(500, {{"message", "down"}}), QStringLiteral("down")},
        {"says nothing", Answer::json(500, ordered_json::object()), QStringLiteral("Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        advance(11000);  // the bar of the case before has gone
        selvo::testing::AnswerGate gate;
        Answer held = c.answer;
        held.held = gate.held();
        StoresTestEnv::server().script("POST", "/stores", held, 1);
        StoresTestEnv::server().clearLog();
        openDialog();
        fill(QStringLiteral("Tard"), QStringLiteral("tard"));
        click(submit());
        ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("POST", "/stores").empty(); }));
        EXPECT_TRUE(escapeWhileOnItsWay([&] { return topRoute() == nullptr; }, [&] { gate.open(); },
                                        [&] { return snackText().contains(c.told); }))
            << snackText().toStdString();
        EXPECT_TRUE(navigation->gone.empty());
    }
}

// The logo circle is a Tab stop that Space opens. Create pressed while the
// logo still uploads waits for it and sends its address.
TEST_F(CreateStoreTest, CreateDuringTheLogoUploadWaitsForItsAddress)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::white);  // a new picture's pixels are not set
    picture.save(path);
    int picks = 0;
    LogoField::setPicker([&](QWidget*, std::function<void(const QString&)> done) {
        ++picks;
        done(path);
    });
    selvo::testing::AnswerGate gate;
    auto arrived = std::make_shared<std::atomic<bool>>(false);
    StoresTestEnv::server().route("POST", "/services/storage/upload",
                                  [held = gate.held(), arrived](const selvo::testing::LoggedRequest&)
                                      -> std::optional<selvo::testing::Answer> {
                                      *arrived = true;
                                      held.wait_for(std::chrono::seconds(60));
                                      return std::nullopt;
                                  });
    openDialog();
    fill(QStringLiteral("Logo"), QStringLiteral("logo-shop"));
    auto* logo = find<LogoField>(QStringLiteral("logoField"));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->focusPolicy() & Qt::TabFocus);
    logo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(logo, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return arrived->load(); }));
    EXPECT_EQ(picks, 1);
    click(submit());
    selvo::testing::spinEventLoop(300);
    EXPECT_TRUE(StoresTestEnv::server().requests("POST", "/stores").empty());
    EXPECT_TRUE(submit()->isBusy());
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !navigation->gone.empty(); }));
    // Closed under a still clock, its exit not run: the logo circle the focus
    // was on keeps it no more, nor any other of the dialog's controls.
    const auto inClosedDialog = [] {
        const QWidget* focus = QApplication::focusWidget();
        const Route* in = focus ? Route::of(focus) : nullptr;
        return in && in->isCompleted();
    };
    EXPECT_TRUE(waitFor([&] { return !inClosedDialog(); }, 1000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    const auto posted = StoresTestEnv::server().requests("POST", "/stores");
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_TRUE(posted[0].json()["logoUrl"].is_string());
    EXPECT_NE(posted[0].json()["logoUrl"].get<std::string>().find("/storage/"), std::string::npos);
    LogoField::setPicker({});
}

TEST_F(CreateStoreTest, ANameOfSpacesIsRequiredAndNothingIsSent)
{
    openDialog();
    fill(QStringLiteral("   "), QStringLiteral("shop"));
    click(submit());
    EXPECT_EQ(nameHelp()->text(), QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(StoresTestEnv::server().requests("POST", "/stores").empty());
}

// A refused Create, by the dialog's rules or by the server, puts the focus on the field to mend.
TEST_F(CreateStoreTest, ARefusalFocusesTheFieldToMend)
{
    openDialog();
    struct Case {
        const char* name;
        QString storeName;
        QString storeSlug;
        bool sent;
        QLineEdit* (CreateStoreTest::*field)() const;
        bool byEnter;  // in the name field, else a click on Create
    };
    const Case cases[] = {
        {"no name", QString(), QStringLiteral("shop"), false, &CreateStoreTest::name, false},
        {"no slug", QStringLiteral("Nour"), QString(), false, &CreateStoreTest::slug, true},
        {"the slug taken", QStringLiteral("Nour"), QStringLiteral("nour"), true, &CreateStoreTest::slug, false},
        {"the slug taken, by Enter", QStringLiteral("Nour"), QStringLiteral("nour"), true, &CreateStoreTest::slug, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoresTestEnv::server().clearLog();
        name()->clear();
        slug()->clear();
        fill(c.storeName, c.storeSlug);
        if (c.byEnter) {
            name()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(name(), Qt::Key_Return);
        } else {
            click(submit());
        }
        EXPECT_TRUE(waitFor([&] { return !submit()->isBusy() && (this->*c.field)()->hasFocus(); }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(StoresTestEnv::server().requests("POST", "/stores").size(), c.sent ? 1u : 0u);
    }
}

TEST_F(CreateStoreTest, GalleryDialogPictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(900, 760, language);
        openDialog();
        QTest::keyClicks(slug(), QStringLiteral("My Shop_2"));
        const char* code = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        shot(QStringLiteral("stores_create_dialog_") + QString::fromLatin1(code));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
