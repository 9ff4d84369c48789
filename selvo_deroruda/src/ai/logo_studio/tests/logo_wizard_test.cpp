#include "selvo/config/app_config.h"
#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_generation_controller.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_studio_view.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_studio_wizard.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_wizard_parts.h"
#include "selvo_deroruda/src/shared/pickers/picker_list.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QWidgetAction>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::logo_studio {
namespace {

using nlohmann::ordered_json;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

// A configuration with an image model allowing `ratios`, priced `imageUsd` a picture.
ordered_json configWith(std::vector<std::string> ratios, double imageUsd = 0.1)
{
    return {{"update", {{"min", 1}, {"whatsnew", ""}}},
            {"popups", ordered_json::array()},
            {"features", ordered_json::object()},
            {"currencies", ordered_json::array()},
            {"languages", ordered_json::array()},
            {"aiModels",
             {{"models",
               {{{"id", "m1"}, {"name", "Logo Model"}, {"description", "Image model"}, {"capabilities", {"image"}},
                 {"pricing", {{{"input", 0}, {"output", imageUsd}, {"unit", "image"}}}}, {"active", true}}}}}},
            {"models",
             {{"providers", {{{"slug", "google"}, {"kind", "google"}, {"baseUrl", "http://127.0.0.1:3333/__ai/google"}}}},
              {"data",
               {{{"id", "m1"},
                 {"provider_slug", "google"},
                 {"name", "Logo Model"},
                 {"output_modalities", {"image"}},
                 {"capabilities", {{"image_generation", {{"allowed_aspect_ratios", ratios}}}}}}}}}}};
}

class LogoWizardTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    void SetUp() override
    {
        StoresFixture::SetUp();
        setUpScope();
    }
    void setUpScope()
    {
        images = scope->addHolder<ImageCache>(new FakeImageCache);
        scope->addHolder(new FileSaver(downloads.path()));
        sharing = new RecordingSharePlugin;
        scope->addHolder<SharePlugin>(sharing);
        provider = scope->addHolder(new ConfigProvider);
        snacks.clear();
        SnackBarQueue* queue = scope->snackBars();
        QObject::connect(queue, &SnackBarQueue::currentChanged, window.get(), [this] { snacks << snackText(); });
    }
    void useConfig(const ordered_json& config)
    {
        provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(config.dump())));
    }
    // The configuration as the stand-in serves it.
    void loadServedConfig()
    {
        ConfigRepository repository(sv.client);
        provider->publish(selvo::testing::runTask(repository.fetch()));
    }
    void makeCurrent(const std::string& id, const std::string& name)
    {
        server().put("stores", testing::storeJson(id, "u1", name));
        selvo::testing::runTask(stores->run(ev::Find{QString::fromStdString(id)}));
    }
    LogoStudioWizardView* openStudio()
    {
        page = show(createLogoStudioView(sdkLogoCalls(), nullptr));
        wizard = logoStudioWizardOf(page);
        advance(50);
        return wizard;
    }
    template <typename T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* next() const { return child<SelvoWizardBottomBar>("logoWizardBar")->nextButton(); }
    QString pill() const { return child<QLabel>("logoStepPill")->text(); }
    void typeName(const QString& name)
    {
        auto* field = child<QLineEdit>("logoNameField");
        field->clear();
        QTest::keyClicks(field, name);
        settle();
    }
    void walkTo(int step)
    {
        while (wizard->stepIndex() < step) {
            click(next());
            settle();
        }
    }
    // The studio in `language`, its brand named, on `step`.
    void openAtStep(Language language, int step)
    {
        openScreen(1100, 780, language);
        setUpScope();
        openStudio();
        typeName(QStringLiteral("Nour"));
        walkTo(step);
    }
    // Lets queued snack bars show (each stays 3 s, errors 10 s) until `text` has shown.
    // Waits for the answer that shows it (on real time) while the snack bars
    // queued before it time out (on the test clock).
    bool snackShown(const QString& text)
    {
        return waitFor([&] {
            advance(3500);
            return snacks.join(QLatin1Char('\n')).contains(text);
        });
    }
    QString badgePrice() const
    {
        auto* badge = child<SelvoWizardBottomBar>("logoWizardBar")->findChild<AiPriceBadge*>();
        return badge && badge->isVisible() ? badge->priceText() : QString();
    }
    // Generates the main logo on the stand-in and waits for the results.
    void generateMainLogo()
    {
        walkTo(4);
        click(next());
        ASSERT_TRUE(waitFor([&] { return wizard->generation()->generationId().has_value(); }));
        const std::string id = wizard->generation()->generationId()->toStdString();
        for (int i = 0; i < 3 && !wizard->primaryUrl(); ++i) {
            selvo::testing::advanceAiImageRuns(server(), std::chrono::milliseconds(2000));
            advance(2000);
            waitFor([&] { return !wizard->generation()->pollInFlight(); });
        }
        ASSERT_TRUE(waitFor([&] { return wizard->primaryUrl().has_value(); }));
    }

    QTemporaryDir downloads;
    ImageCache* images = nullptr;
    RecordingSharePlugin* sharing = nullptr;
    ConfigProvider* provider = nullptr;
    QPointer<QWidget> page;
    LogoStudioWizardView* wizard = nullptr;
    QStringList snacks;
};

TEST_F(LogoWizardTest, BrandStepTakesTheStoreNameAndStepsWalkOneToFive)
{
    makeCurrent("s9", "  Nour Shop  ");
    openStudio();
    EXPECT_EQ(child<QLineEdit>("logoNameField")->text(), QStringLiteral("Nour Shop"));
    EXPECT_EQ(pill(), QStringLiteral("1/5"));
    EXPECT_TRUE(next()->isEnabled());
    typeName(QString());
    EXPECT_FALSE(next()->isEnabled());
    EXPECT_FALSE(child<SelvoWizardBottomBar>("logoWizardBar")->backButton()->isEnabled());
    typeName(QStringLiteral("Nour"));
    for (int step = 2; step <= 5; ++step) {
        click(next());
        EXPECT_EQ(pill(), QStringLiteral("%1/5").arg(step));
        if (step == 4) {
            EXPECT_EQ(next()->text(), QStringLiteral("Next"));
            EXPECT_TRUE(badgePrice().isEmpty());
        }
    }
    EXPECT_FALSE(badgePrice().isEmpty()) << "Generate carries the estimate";
    // On later steps Next does not depend on the name.
    click(child<SelvoWizardBottomBar>("logoWizardBar")->backButton());
    EXPECT_EQ(pill(), QStringLiteral("4/5"));

    // A name typed before the store is known is kept.
    openScreen(1280, 800);
    setUpScope();
    page = show(createLogoStudioView(sdkLogoCalls(), nullptr));
    wizard = logoStudioWizardOf(page);
    child<QLineEdit>("logoNameField")->setText(QStringLiteral("Mine"));
    makeCurrent("s9", "Nour Shop");
    advance(50);
    EXPECT_EQ(child<QLineEdit>("logoNameField")->text(), QStringLiteral("Mine"));
}

TEST_F(LogoWizardTest, PaletteRowsAndHexDialog)
{
    openStudio();
    typeName(QStringLiteral("Nour"));
    walkTo(2);
    auto switches = [&] { return child<QWidget>("logoPaletteRows")->findChildren<ToggleSwitch*>(QStringLiteral("paletteSwitch")); };
    ASSERT_EQ(switches().size(), 2);
    click(switches()[0]);
    advance(10);
    EXPECT_FALSE(wizard->answers().palette[0].enabled);
    click(switches()[1]);  // the last enabled colour stays on
    advance(10);
    EXPECT_TRUE(wizard->answers().palette[1].enabled);
    EXPECT_TRUE(switches()[1]->isChecked());
    EXPECT_TRUE(next()->isEnabled());

    auto* add = child<QPushButton>("logoAddColor");
    while (add->isEnabled()) {
        click(add);
        advance(10);
    }
    EXPECT_EQ(wizard->answers().palette.size(), 12u);
    while (child<QWidget>("logoPaletteRows")->findChild<QToolButton*>(QStringLiteral("paletteRemove"))) {
        click(child<QWidget>("logoPaletteRows")->findChild<QToolButton*>(QStringLiteral("paletteRemove")));
        advance(10);
    }
    EXPECT_EQ(wizard->answers().palette.size(), 1u);
    EXPECT_TRUE(add->isEnabled());

    // Hex: seven characters keep the dialog open, #1565C0 applies opaque.
    auto* chip = child<QWidget>("logoPaletteRows")->findChild<LogoBrandColorChip*>();
    ASSERT_NE(chip, nullptr);
    click(chip->editButton());
    advance(300);
    auto* field = child<QLineEdit>("hexDialogField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    field->setText(QStringLiteral("#1565C0F"));
    click(child<QPushButton>("hexDialogApply"));
    advance(300);
    ASSERT_NE(child<QLineEdit>("hexDialogField"), nullptr) << "stays open";
    field->setText(QStringLiteral("#1565C0"));
    QTest::keyClick(field, Qt::Key_Return);
    advance(300);
    EXPECT_EQ(child<QLineEdit>("hexDialogField"), nullptr);
    EXPECT_EQ(wizard->answers().palette[0].color, 0xFF1565C0u);
}

// The colour chips are Tab stops in reading order (after the row's switch,
// before its edit button, right to left in Arabic) with the focus mark; Space
// and Enter open the picker, and the chip rebuilt with the chosen colour keeps
// the focus. A switched-off colour's chip is no stop.
TEST_F(LogoWizardTest, TheColourChipsAreChosenFromTheKeys)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        openAtStep(language, 2);
        auto row = [&](int i) {
            return child<QWidget>("logoPaletteRows")->findChild<QWidget*>(QStringLiteral("paletteRow_") + wizard->answers().palette[std::size_t(i)].key);
        };
        auto chipOf = [&](int i) { return row(i)->findChild<LogoBrandColorChip*>(QStringLiteral("logoBrandColorChip")); };
        auto* toggle = row(0)->findChild<ToggleSwitch*>(QStringLiteral("paletteSwitch"));  // until a rebuild
        ASSERT_TRUE(toggle && chipOf(0));
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Tab);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), chipOf(0));
        EXPECT_EQ(focusRingTarget(), chipOf(0));
        const bool beforeToggle = chipOf(0)->mapTo(row(0), QPoint(0, 0)).x() < toggle->mapTo(row(0), QPoint(0, 0)).x();
        EXPECT_EQ(beforeToggle, language == Language::ar) << "the reading side";
        QTest::keyClick(chipOf(0), Qt::Key_Tab);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), chipOf(0)->editButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), chipOf(0));

        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            QTest::keyClick(chipOf(0), key);
            advance(300);
            QColorDialog* picker = openColorPicker(window.get());
            ASSERT_NE(picker, nullptr) << key;
            const QRgb chosen = key == Qt::Key_Space ? 0xFF4CAF50u : 0xFF9C27B0u;
            picker->setCurrentColor(QColor::fromRgba(chosen));
            picker->accept();
            advance(300);
            EXPECT_EQ(openColorPicker(window.get()), nullptr);
            EXPECT_EQ(wizard->answers().palette[0].color, chosen);
            EXPECT_EQ(QApplication::focusWidget(), chipOf(0)) << "the rebuilt chip";
        }

        click(row(0)->findChild<ToggleSwitch*>(QStringLiteral("paletteSwitch")));
        advance(10);
        ASSERT_FALSE(wizard->answers().palette[0].enabled);
        EXPECT_FALSE(chipOf(0)->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(chipOf(1)->focusPolicy() & Qt::TabFocus);
    }
}

// The style cards are Tab stops in reading order; Space and Enter choose, and
// Enter on the style chosen goes on to the next step.
TEST_F(LogoWizardTest, TheStyleCardsAreChosenFromTheKeys)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        openAtStep(language, 1);
        auto card = [&](int i) { return child<QWidget>(("logoStyleCard" + std::to_string(i)).c_str()); };
        ASSERT_TRUE(card(0) && card(1) && card(2));
        card(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card(0), Qt::Key_Tab);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), card(1));
        EXPECT_EQ(focusRingTarget(), card(1));
        const bool leftOfFirst = card(1)->mapToGlobal(QPoint(0, 0)).x() < card(0)->mapToGlobal(QPoint(0, 0)).x();
        EXPECT_EQ(leftOfFirst, language == Language::ar) << "the reading side";
        for (const auto& [key, i] : {std::pair{Qt::Key_Space, 1}, std::pair{Qt::Key_Return, 2}}) {
            card(i)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(card(i), key);
            settle();
            EXPECT_EQ(wizard->answers().stylePreset, kLogoStylePresets[std::size_t(i)]) << key;
            EXPECT_EQ(QApplication::focusWidget(), card(i));
            EXPECT_EQ(wizard->stepIndex(), 1);
        }
        QTest::keyClick(card(2), Qt::Key_Return);
        settle();
        EXPECT_EQ(wizard->stepIndex(), 2);
        EXPECT_EQ(wizard->answers().stylePreset, kLogoStylePresets[2]);
    }
}

TEST_F(LogoWizardTest, RatiosFollowTheModelAndTheStyleGridTheWidth)
{
    useConfig(configWith({"4:5", "21:9"}));
    openStudio();
    EXPECT_EQ(wizard->answers().imageModelId, QStringLiteral("m1"));
    typeName(QStringLiteral("Nour"));
    walkTo(3);
    auto* ratios = child<QComboBox>("logoAspectRatioBox");
    ASSERT_EQ(ratios->count(), 1);
    EXPECT_EQ(ratios->itemText(0), QStringLiteral("4:5"));
    EXPECT_EQ(wizard->answers().aspectRatio, QStringLiteral("4:5"));
    EXPECT_NE(child<QWidget>("logoModelSelector"), nullptr);

    // Another model re-clamps the ratio.
    ordered_json two = configWith({"4:5", "21:9"});
    ordered_json wide = two["models"]["data"][0];
    wide["id"] = "m2";
    wide["name"] = "Wide Model";
    wide["capabilities"]["image_generation"]["allowed_aspect_ratios"] = {"16:9", "21:9"};
    two["models"]["data"].push_back(wide);
    useConfig(two);
    click(child<SelvoWizardBottomBar>("logoWizardBar")->backButton());
    click(next());
    auto* selector = child<ModelSelector>("logoModelSelector");
    ASSERT_NE(selector, nullptr);
    click(selector->button());
    QWidget* pick = nullptr;
    for (QAction* action : selector->menu()->actions())
        if (auto* row = qobject_cast<QWidgetAction*>(action);
            row && row->defaultWidget()->objectName() == QStringLiteral("modelMenuItem_m2"))
            pick = row->defaultWidget();
    ASSERT_NE(pick, nullptr);
    click(pick);
    advance(10);
    EXPECT_EQ(wizard->answers().imageModelId, QStringLiteral("m2"));
    EXPECT_EQ(wizard->answers().aspectRatio, QStringLiteral("16:9"));
    EXPECT_EQ(child<QComboBox>("logoAspectRatioBox")->currentText(), QStringLiteral("16:9"));

    for (auto [width, columns] : {std::pair{599, 2}, std::pair{600, 3}}) {
        resizeWindow(width, 800);
        advance(10);
        EXPECT_EQ(wizard->styleColumns(), columns) << width;
    }
}

TEST_F(LogoWizardTest, TheBadgeFollowsTheServedImagePrice)
{
    server().setConfigs(configWith({"1:1"}, 0.1));
    loadServedConfig();
    openStudio();
    typeName(QStringLiteral("Nour"));
    walkTo(4);
    const QString before = badgePrice();
    server().setConfigs(configWith({"1:1"}, 0.3));
    loadServedConfig();
    click(child<SelvoWizardBottomBar>("logoWizardBar")->backButton());
    click(next());
    EXPECT_FALSE(before.isEmpty());
    EXPECT_NE(badgePrice(), before);
    EXPECT_GT(badgePrice().toDouble(), before.toDouble());
}

TEST_F(LogoWizardTest, ResultsAndTheirActions)
{
    makeCurrent("s1", "Nour");
    openStudio();
    typeName(QStringLiteral("Nour"));
    walkTo(3);
    click(child<ToggleSwitch>("logoPlanAppIcon"));
    generateMainLogo();
    const QString url = *wizard->primaryUrl();
    EXPECT_TRUE(url.endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(snacks.contains(QStringLiteral("Logo generation started.")));
    ASSERT_NE(child<QPushButton>("logoDownload"), nullptr);
    EXPECT_FALSE(child<SelvoWizardBottomBar>("logoWizardBar")->isVisible());

    // Copy link and share.
    click(child<QPushButton>("logoCopyLink"));
    EXPECT_EQ(launcher->copied, std::vector<QString>{url});
    EXPECT_TRUE(snackShown(QStringLiteral("Link copied.")));
    click(child<QPushButton>("logoShare"));
    ASSERT_TRUE(waitFor([&] { return !sharing->shared.empty(); }));
    ASSERT_TRUE(sharing->shared[0].file);
    EXPECT_EQ(sharing->shared[0].file->name, QStringLiteral("Nour_selvo_logo.png"));
    EXPECT_EQ(sharing->shared[0].text, url);

    // Set as store logo: a closed picker sends nothing, a picked store one PUT.
    server().clearLog();
    click(child<QPushButton>("logoSetStoreLogo"));
    advance(600);
    ASSERT_NE(topRoute(), nullptr);
    topRoute()->dismiss();
    advance(600);
    EXPECT_TRUE(server().requests("PUT", "/stores/s1").empty());
    click(child<QPushButton>("logoSetStoreLogo"));
    advance(600);
    auto* list = child<PickerList>("pickerList");
    ASSERT_TRUE(waitFor([&] { return list && list->count() > 0; }));
    int row = 0;  // the picker lists the holder's stores in order
    while (row < int(stores->state().stores.size()) && stores->state().stores[std::size_t(row)].id != "s1")
        ++row;
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->entryRect(row).center());
    advance(600);
    ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/stores/s1").empty(); }));
    EXPECT_TRUE(snackShown(QStringLiteral("Logo set as store logo.")));
    const auto puts = server().requests("PUT", "/stores/s1");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].json(), ordered_json({{"logoUrl", url.toStdString()}}));

    // The icon variant: square, then its own section; the button is gone.
    click(child<QPushButton>("logoGenerateIcon"));
    ASSERT_TRUE(waitFor([&] { return wizard->pendingSlot() == GenerationSlot::icon && wizard->generation()->busy(); }));
    advance(10);
    EXPECT_NE(child<LogoGeneratingPlaceholder>("logoGeneratingPlaceholder"), nullptr);
    // The start goes once the newest logos are read.
    ASSERT_TRUE(waitFor([] { return !server().requests("POST", "/actions/generateLogo").empty(); }));
    const ordered_json iconBody = server().requests("POST", "/actions/generateLogo").back().json();
    EXPECT_EQ(iconBody["logoName"], "Nour icon");
    EXPECT_EQ(iconBody["aspectRatio"], "1:1");
    for (int i = 0; i < 3 && !wizard->iconUrl(); ++i) {
        selvo::testing::advanceAiImageRuns(server(), std::chrono::milliseconds(2000));
        advance(2000);
        waitFor([&] { return !wizard->generation()->pollInFlight(); });
    }
    ASSERT_TRUE(waitFor([&] { return wizard->iconUrl().has_value(); }));
    advance(10);
    EXPECT_NE(child<QLabel>("logoAppIconHeading"), nullptr);
    EXPECT_EQ(child<QPushButton>("logoGenerateIcon"), nullptr);

    // Edit briefing: References with the answers kept.
    click(child<QPushButton>("logoEditBriefing"));
    EXPECT_EQ(wizard->stepIndex(), 4);
    EXPECT_FALSE(wizard->primaryUrl());
    EXPECT_EQ(wizard->answers().logoName, QStringLiteral("Nour"));
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_EQ(pill(), QStringLiteral("5/5"));
}

TEST_F(LogoWizardTest, EditBriefingAbandonsTheRunningIconVariant)
{
    openStudio();
    typeName(QStringLiteral("Nour"));
    walkTo(3);
    click(child<ToggleSwitch>("logoPlanAppIcon"));
    generateMainLogo();
    advance(400);
    click(child<QPushButton>("logoGenerateIcon"));
    ASSERT_TRUE(waitFor([&] { return wizard->generation()->generationId() && !wizard->generation()->pollInFlight(); }));
    const std::string icon = wizard->generation()->generationId()->toStdString();
    EXPECT_FALSE(child<QPushButton>("logoGenerateIcon")->isEnabled()) << "disabled while busy";
    click(child<QPushButton>("logoEditBriefing"));
    EXPECT_FALSE(wizard->generation()->busy());
    EXPECT_FALSE(wizard->primaryUrl());
    EXPECT_FALSE(wizard->iconUrl());
    EXPECT_EQ(wizard->stepIndex(), 4);
    const std::size_t reads = server().requests("GET", "/image_generations/" + icon).size();
    selvo::testing::advanceAiImageRuns(server(), std::chrono::milliseconds(6000));
    advance(6000);
    EXPECT_EQ(server().requests("GET", "/image_generations/" + icon).size(), reads);
    EXPECT_FALSE(wizard->iconUrl());
    EXPECT_EQ(wizard->answers().logoName, QStringLiteral("Nour"));
}

TEST_F(LogoWizardTest, FailedOrRefusedMainLogoReturnsToReferences)
{
    for (const char* name : {"Nour fail", "Nour refuse"}) {
        snacks.clear();
        openStudio();
        typeName(QString::fromLatin1(name));
        walkTo(4);
        click(next());
        if (QLatin1String(name).endsWith(QLatin1String("fail"))) {
            ASSERT_TRUE(waitFor([&] { return wizard->generation()->generationId().has_value(); }));
            advance(10);
            EXPECT_NE(child<LogoGeneratingPlaceholder>("logoGeneratingPlaceholder"), nullptr);
            EXPECT_EQ(child<QLabel>("logoBusyHeaderText")->isVisible(), true);
            selvo::testing::advanceAiImageRuns(server(), std::chrono::milliseconds(4000));
            advance(2000);
        }
        ASSERT_TRUE(waitFor([&] { return !wizard->generation()->busy(); })) << name;
        const QString expected = QLatin1String(name).endsWith(QLatin1String("fail")) ? QStringLiteral("Content policy")
                                                                                     : QStringLiteral("not available");
        EXPECT_TRUE(snackShown(expected)) << name;
        EXPECT_EQ(wizard->stepIndex(), 4);
        EXPECT_TRUE(next()->isEnabled()) << name;
        EXPECT_FALSE(wizard->pendingSlot());
    }
}

// A drawn mark for the generated pictures of the screenshots.
QImage demoLogo(QColor colour)
{
    QImage image(512, 512, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(96, 96, 320, 320));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(196, 196, 120, 120));
    return image;
}

// The app bar: Back pops what opened the studio and, when nothing did (a link
// or a tool's route), goes to the stores; from the mouse or the keys, the bar
// mirrored in Arabic with its texts in the window's language.
TEST_F(LogoWizardTest, TheAppBarGoesBackFromTheMouseOrTheKeys)
{
    const struct {
        Language language;
        const char* title;
        const char* back;
    } cases[] = {{Language::en, "Logo Studio", "Back"}, {Language::ar, "استوديو الشعار", "رجوع"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        openScreen(1100, 780, c.language);
        setUpScope();
        useConfig(configWith({"1:1"}));
        openStudio();
        auto* bar = child<QWidget>("logoStudioAppBar");
        auto* back = child<QToolButton>("logoStudioBack");
        ASSERT_TRUE(bar && back);
        EXPECT_EQ(child<QLabel>("logoStudioTitle")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(back->toolTip(), QString::fromUtf8(c.back));
        const bool atRight = back->mapTo(bar, QPoint(0, 0)).x() > bar->width() / 2;
        EXPECT_EQ(atRight, c.language == Language::ar);

        click(back);
        ASSERT_EQ(navigation->gone, std::vector<QString>{QStringLiteral("/stores")});
        EXPECT_EQ(navigation->pops, 0);
        navigation->poppable = true;
        EXPECT_TRUE(back->focusPolicy() & Qt::TabFocus);
        back->setFocus(Qt::TabFocusReason);
        QTest::keyClick(back, Qt::Key_Space);
        settle();
        EXPECT_EQ(navigation->pops, 1);
        EXPECT_EQ(navigation->gone.size(), 1u);
    }
}

TEST_F(LogoWizardTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (auto [language, code] : {std::pair{Language::ar, "ar"}, std::pair{Language::fr, "fr"}, std::pair{Language::en, "en"}}) {
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        openScreen(1100, 780, language);
        setUpScope();
        useConfig(configWith({"1:1", "4:3", "16:9", "4:5"}));
        makeCurrent("s1", "Nour");
        const QString origin = QString::fromStdString(server().origin());
        static_cast<FakeImageCache*>(images)->insertImage(origin + "/__ai/logo/lg1.png", demoLogo(QColor(0x2E7D32)));
        static_cast<FakeImageCache*>(images)->insertImage(origin + "/__ai/logo/lg2.png", demoLogo(QColor(0x1565C0)));
        openStudio();
        child<QPlainTextEdit>("logoBriefField")->setPlainText(QStringLiteral("argan oil soaps"));
        const QString suffix = QLatin1Char('_') + QString::fromLatin1(code);
        const char* steps[] = {"brand", "style", "colors", "format", "references"};
        for (int step = 0; step < 5; ++step) {
            walkTo(step);
            if (step == 2) {
                click(child<QPushButton>("logoAddColor"));
                advance(10);
            }
            if (step == 3)
                click(child<ToggleSwitch>("logoPlanAppIcon"));
            advance(400);  // the page transition ends
            if (step == 1) {  // the focus mark of a card reached by Tab
                child<QWidget>("logoStyleCard0")->setFocus(Qt::TabFocusReason);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                advance(300);
            }
            shot(QStringLiteral("logo_studio_step_%1").arg(QString::fromLatin1(steps[step])) + suffix);
            if (step == 2) {
                click(child<QWidget>("logoPaletteRows")->findChild<LogoBrandColorChip*>()->editButton());
                advance(300);
                shot(QStringLiteral("logo_studio_hex_dialog") + suffix);
                topRoute()->dismiss();
                advance(300);
            }
        }
        click(next());
        ASSERT_TRUE(waitFor([&] { return wizard->generation()->generationId().has_value(); }));
        advance(600);
        shot(QStringLiteral("logo_studio_busy") + suffix);
        for (int i = 0; i < 3 && !wizard->primaryUrl(); ++i) {
            selvo::testing::advanceAiImageRuns(server(), std::chrono::milliseconds(2000));
            advance(2000);
            waitFor([&] { return !wizard->generation()->pollInFlight(); });
        }
        ASSERT_TRUE(waitFor([&] { return wizard->primaryUrl().has_value(); }));
        advance(4000);
        shot(QStringLiteral("logo_studio_results") + suffix);
    }
}

}  // namespace
}  // namespace selvo::ui::logo_studio
