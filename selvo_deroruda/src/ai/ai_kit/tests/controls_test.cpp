// Model selectors, the output settings menu, the ratio icon and the consent gate.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/tests/recording_navigation.h"
#include "testing/pointer.h"
#include "testing/run_task.h"
#include "testing/scroll_bar_room.h"

#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidgetAction>

namespace selvo::ui {
namespace {

AIModel model(const char* id, const char* name, List<std::string> capabilities, bool isNew = false)
{
    AIModel m;
    m.id = id;
    m.name = name;
    m.capabilities = std::move(capabilities);
    m.active = true;
    if (isNew)
        m.isNew = true;
    return m;
}

// The object names of the menu's rows and headers, "-" for a separator.
QStringList menuShape(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            out << QStringLiteral("-");
        else if (auto* widget = qobject_cast<QWidgetAction*>(action))
            out << widget->defaultWidget()->objectName();
        else
            out << action->objectName();
    }
    return out;
}

QWidget* row(QMenu* menu, const QString& name)
{
    for (QAction* action : menu->actions())
        if (auto* widget = qobject_cast<QWidgetAction*>(action); widget && widget->defaultWidget()->objectName() == name)
            return widget->defaultWidget();
    return nullptr;
}

QAction* action(QMenu* menu, const QString& name)
{
    for (QAction* each : menu->actions())
        if (each->objectName() == name)
            return each;
    return nullptr;
}

class ControlsTest : public testing::KitFixture {};

TEST_F(ControlsTest, ModelSelectorHighlightsAndReportsChoices)
{
    std::vector<QString> reported;
    auto* empty = new ModelSelector({}, window.get());
    EXPECT_EQ(empty->size(), QSize(0, 0));
    EXPECT_EQ(empty->button(), nullptr);

    auto* selector = new ModelSelector({.models = {model("a", "Alpha", {"text", "image"}, true), model("b", "Beta", {"image"})},
                                        .selectedId = QStringLiteral("gone"),
                                        .onChanged = [&](const QString& id) { reported.push_back(id); },
                                        .tooltip = QStringLiteral("  ")},
                                       window.get());
    selector->show();
    EXPECT_EQ(selector->highlightedId(), QStringLiteral("a"));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(selector->button()->toolTip().isEmpty());  // a blank tooltip is not shown
    EXPECT_EQ(menuShape(selector->menu()), (QStringList{QStringLiteral("modelMenuItem_a"), QStringLiteral("modelMenuItem_b")}));

    click(selector->button());
    ASSERT_TRUE(selector->menu()->isVisible());
    QWidget* beta = row(selector->menu(), QStringLiteral("modelMenuItem_b"));
    ASSERT_NE(beta, nullptr);
    click(beta);
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("b")}));
    EXPECT_FALSE(selector->menu()->isVisible());
    // The button toggles the menu.
    click(selector->button());
    click(selector->button());
    EXPECT_FALSE(selector->menu()->isVisible());
}

// The model menu from the keys: Space on the button opens it, the arrows walk
// the rows, Enter chooses the marked one, Escape closes it back to the button.
TEST_F(ControlsTest, ModelMenuRowsAnswerTheKeys)
{
    window->activateWindow();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return window->isActiveWindow(); }));
    std::vector<QString> reported;
    auto* selector = new ModelSelector({.models = {model("a", "Alpha", {"image"}), model("b", "Beta", {"image"})},
                                        .selectedId = QStringLiteral("a"),
                                        .onChanged = [&](const QString& id) { reported.push_back(id); }},
                                       window.get());
    selector->show();
    settle();
    QMenu* menu = selector->menu();
    const auto focused = [&] { return menu->focusWidget() ? menu->focusWidget() : static_cast<QWidget*>(menu); };
    selector->button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(selector->button(), Qt::Key_Space);
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused()->objectName(), "modelMenuItem_b");
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("b")}));
    EXPECT_FALSE(menu->isVisible());
    QTest::keyClick(selector->button(), Qt::Key_Space);
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), selector->button());
}

TEST_F(ControlsTest, DualSelectorSectionsAndStaysOpen)
{
    std::vector<QString> images;
    auto* only = new DualModelSelector({.imageModels = {model("i1", "Image one", {"image"}), model("i2", "Image two", {"image"})},
                                        .selectedImageId = QStringLiteral("i2"),
                                        .onImageChanged = [&](const QString& id) { images.push_back(id); },
                                        .textTitle = QStringLiteral("Text"),
                                        .imageTitle = QStringLiteral("Image")},
                                       window.get());
    only->show();
    EXPECT_EQ(menuShape(only->menu()), (QStringList{QStringLiteral("modelSectionImage"), QStringLiteral("modelMenuItem_i1"),
                                                     QStringLiteral("modelMenuItem_i2")}));
    EXPECT_EQ(only->highlightedImageId(), QStringLiteral("i2"));
    EXPECT_TRUE(only->highlightedTextId().isEmpty());
    // With the pointer where a hand's would be: the menu opens under it, and
    // the press on a row is no press at the spot the menu opened at.
    selvo::testing::pointAt(only->button(), only->button()->rect().center());
    click(only->button());
    QWidget* first = row(only->menu(), QStringLiteral("modelMenuItem_i1"));
    ASSERT_NE(first, nullptr);
    selvo::testing::pointAt(first, first->rect().center());
    click(first);
    EXPECT_EQ(images, (std::vector<QString>{QStringLiteral("i1")}));
    EXPECT_TRUE(only->menu()->isVisible());
    EXPECT_EQ(only->highlightedImageId(), QStringLiteral("i1"));
    only->menu()->close();

    auto* both = new DualModelSelector({.textModels = {model("t1", "Text one", {"text"})},
                                        .imageModels = {model("i1", "Image one", {"image"})},
                                        .selectedTextId = QStringLiteral("nope")},
                                       window.get());
    EXPECT_EQ(menuShape(both->menu()),
              (QStringList{QStringLiteral("modelSectionText"), QStringLiteral("modelMenuItem_t1"), QStringLiteral("-"),
                           QStringLiteral("modelSectionImage"), QStringLiteral("modelMenuItem_i1")}));
    EXPECT_EQ(both->highlightedTextId(), QStringLiteral("t1"));
    EXPECT_EQ((new DualModelSelector({}, window.get()))->size(), QSize(0, 0));
}

// The sections' heads and the button's tip read from the texts follow a switch,
// also when the menu was filled before it.
TEST_F(ControlsTest, DualSelectorTextsFollowTheLanguage)
{
    open(600, 300, Language::fr);
    auto* dual = new DualModelSelector(
        {.textModels = {model("t1", "Text one", {"text"})},
         .imageModels = {model("i1", "Image one", {"image"})},
         .textTitle = [](const i18n::Translations& t) { return t.imageLandingPageGen().options().contentModel(); },
         .imageTitle = [](const i18n::Translations& t) { return t.imageLandingPageGen().options().imageModel(); },
         .tooltip = [](const i18n::Translations& t) { return t.imageLandingPageGen().options().aiPipeline(); }},
        window.get());
    dual->show();
    const auto head = [&](const char* name) {
        for (auto* label : row(dual->menu(), QLatin1String(name))->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                return label->text();
        return QString();
    };
    const struct {
        Language language;
        const char* text;
        const char* image;
        const char* tip;
    } cases[] = {
        {Language::fr, "MODÈLE TEXTE", "MODÈLE IMAGE", "Pipeline IA"},
        {Language::en, "CONTENT MODEL", "IMAGE MODEL", "AI pipeline"},
    };
    for (const auto& c : cases) {
        selvo::testing::runTask(scope->setLanguage(c.language));
        settle();
        EXPECT_EQ(head("modelSectionText"), QString::fromUtf8(c.text));
        EXPECT_EQ(head("modelSectionImage"), QString::fromUtf8(c.image));
        EXPECT_EQ(dual->button()->toolTip(), QString::fromUtf8(c.tip));
    }
}

TEST_F(ControlsTest, OutputMenuRows)
{
    QMenu menu(window.get());
    std::vector<QString> chosen;
    std::vector<bool> imageSearch;
    buildImageGenerationOutputSettingsMenuItems(
        &menu, {.imageSize = QStringLiteral("9K"),
                .resolution = QStringLiteral("MEDIA_RESOLUTION_MEDIUM"),
                .backgroundOptions = {QStringLiteral("opaque"), QStringLiteral("auto")},
                .background = QStringLiteral("transparent"),
                .googleSearch = false,
                .imageSearch = true,
                .showGrounding = true,
                .onImageSize = [&](const QString& v) { chosen.push_back(v); },
                .onResolution = [&](const QString& v) { chosen.push_back(v); },
                .onImageSearch = [&](bool on) { imageSearch.push_back(on); }});
    QStringList texts;
    for (QAction* each : menu.actions())
        texts << (each->isSeparator() ? QStringLiteral("-") : each->text());
    EXPECT_EQ(texts, (QStringList{"Output size", "1K", "2K", "4K", "-", "Reference resolution", "Low (+0)", "Medium (+5)",
                                  "High (+10)", "-", "Background", "opaque", "auto", "-", "Search (Gemini)",
                                  "Web search grounding", "Image search grounding"}));
    // An unknown size marks 1K; a background that is not offered marks the first option.
    EXPECT_TRUE(action(&menu, QStringLiteral("outputSize_1K"))->property("chosen").toBool());
    EXPECT_TRUE(action(&menu, QStringLiteral("outputResolution_MEDIA_RESOLUTION_MEDIUM"))->font().bold());
    EXPECT_TRUE(action(&menu, QStringLiteral("outputBackground_opaque"))->font().bold());
    EXPECT_FALSE(action(&menu, QStringLiteral("outputBackground_auto"))->font().bold());
    // Image search waits for web search.
    QAction* images = action(&menu, QStringLiteral("outputImageSearch"));
    EXPECT_FALSE(images->isEnabled());
    images->trigger();
    EXPECT_TRUE(imageSearch.empty());
    action(&menu, QStringLiteral("outputSize_4K"))->trigger();
    action(&menu, QStringLiteral("outputResolution_MEDIA_RESOLUTION_LOW"))->trigger();
    EXPECT_EQ(chosen, (std::vector<QString>{QStringLiteral("4K"), QStringLiteral("MEDIA_RESOLUTION_LOW")}));

    // Given costs, no size rows and no grounding.
    QMenu priced(window.get());
    buildImageGenerationOutputSettingsMenuItems(
        &priced, {.resolutionCosts = QMap<QString, double>{{QStringLiteral("MEDIA_RESOLUTION_HIGH"), 12.6}},
                  .googleSearch = true,
                  .showImageSize = false});
    texts.clear();
    for (QAction* each : priced.actions())
        texts << (each->isSeparator() ? QStringLiteral("-") : each->text());
    EXPECT_EQ(texts, (QStringList{"Reference resolution", "Low (+0)", "Medium (+0)", "High (+13)"}));
}

TEST_F(ControlsTest, RatioIconProportions)
{
    const struct {
        ImageAspectRatio ratio;
        QSizeF box;
    } cases[] = {{ImageAspectRatio::story, {11.25, 20}},
                 {ImageAspectRatio::landscape16x9, {20, 11.25}},
                 {ImageAspectRatio::square, {20, 20}},
                 {ImageAspectRatio::auto_, {20, 20}}};
    for (const auto& c : cases) {
        const QSizeF box = AspectRatioIconWidget::boxSize(c.ratio);
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9) << aspectRatioLabel(c.ratio).toStdString();
        EXPECT_NEAR(box.height(), c.box.height(), 1e-9) << aspectRatioLabel(c.ratio).toStdString();
    }
}

class ConsentTest : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        addHolders();
    }
    // The holders the gate reads, in the scope of the window opened last.
    void addHolders()
    {
        preferences = scope->addHolder(new PreferencesStore(dir.filePath(QStringLiteral("preferences.json"))));
        navigation = scope->addHolder<Navigation>(new testing::RecordingNavigation);
        launcher = scope->addHolder<UrlLauncher>(new RecordingUrlLauncher);
    }

    // A gated page that counts how often it was built.
    AiConsentGate* openGate()
    {
        auto* gate = new AiConsentGate(
            [this](QWidget* parent) {
                ++built;
                auto* page = new QLabel(QStringLiteral("tool"), parent);
                page->setObjectName(QStringLiteral("toolPage"));
                return page;
            },
            window.get());
        gate->setGeometry(window->rect());
        gate->show();
        return gate;
    }

    QTemporaryDir dir;
    PreferencesStore* preferences = nullptr;
    Navigation* navigation = nullptr;
    UrlLauncher* launcher = nullptr;
    int built = 0;
};

TEST_F(ConsentTest, FirstVisitAsksAndAgreeOpensEveryNextPage)
{
    AiConsentGate* gate = openGate();
    EXPECT_TRUE(gate->isChecking());  // the progress page shows first
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
    EXPECT_EQ(built, 0);  // no page, and so no request, while it asks
    Route* dialog = gate->dialog();
    EXPECT_FALSE(dialog->options().barrierDismissible);
    EXPECT_EQ(find<QLabel>(QStringLiteral("aiConsentTitle"))->text(), QStringLiteral("AI Features Use Third-Party Service"));
    // The privacy link opens the build's address outside.
    click(find<QPushButton>(QStringLiteral("aiConsentPrivacy")));
    auto* recording = static_cast<RecordingUrlLauncher*>(launcher);
    ASSERT_EQ(recording->launchedExternally.size(), 1u);
    EXPECT_EQ(recording->launchedExternally[0], QUrl(aiPrivacyPolicyUrl()));

    click(find<QPushButton>(QStringLiteral("aiConsentAgree")));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->isConsented(); }));
    EXPECT_EQ(preferences->getBool(QStringLiteral("ai_third_party_consent_v1")), true);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(static_cast<testing::RecordingNavigation*>(navigation)->visited.empty());
    delete gate;
    settle();

    AiConsentGate* next = openGate();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return next->isConsented(); }));
    EXPECT_EQ(next->dialog(), nullptr);
    EXPECT_EQ(built, 2);
}

TEST_F(ConsentTest, DeclineGoesHomeAndLeavingStoresNothing)
{
    AiConsentGate* gate = openGate();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
    click(find<QPushButton>(QStringLiteral("aiConsentDecline")));
    auto* recorded = static_cast<testing::RecordingNavigation*>(navigation);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !recorded->visited.empty(); }));
    EXPECT_EQ(recorded->visited, (std::vector<QString>{QStringLiteral("/")}));
    EXPECT_FALSE(preferences->contains(QStringLiteral("ai_third_party_consent_v1")));
    EXPECT_EQ(built, 0);
    delete gate;
    settle();

    // Leaving while it asks: the last page waiting for the agreement takes it
    // away, and nothing is stored or visited.
    gate = openGate();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
    QPointer<Route> dialog = gate->dialog();
    delete gate;
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return dialog.isNull() || !dialog->isVisible(); }));
    settle();
    EXPECT_FALSE(preferences->contains(QStringLiteral("ai_third_party_consent_v1")));
    EXPECT_EQ(recorded->visited.size(), 1u);
    EXPECT_EQ(built, 0);
}

TEST_F(ConsentTest, TheOpenDialogsTextsFollowTheLanguage)
{
    AiConsentGate* gate = openGate();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
    QPointer<Route> dialog = gate->dialog();
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    const auto text = [this](const char* name) {
        auto* widget = find<QWidget>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text();
        auto* button = qobject_cast<QPushButton*>(widget);
        return button ? button->text() : QString();
    };
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return text("aiConsentAgree") == QStringLiteral("موافق"); }));
    EXPECT_EQ(text("aiConsentTitle"), QStringLiteral("ميزات الذكاء الاصطناعي تستخدم خدمة طرف ثالث"));
    EXPECT_TRUE(text("aiConsentParagraph2").startsWith(QStringLiteral("تُرسل هذه البيانات")));
    EXPECT_EQ(text("aiConsentPrivacy"), QStringLiteral("سياسة الخصوصية"));
    EXPECT_EQ(text("aiConsentDecline"), QStringLiteral("رفض"));
    EXPECT_EQ(gate->dialog(), dialog.data());  // the same dialog, still asking
}

// The dialog is as tall as its texts in every language: the privacy link and
// the buttons show without scrolling; a window too low for it scrolls its body.
TEST_F(ConsentTest, TheDialogHoldsItsWholeTextInEveryLanguage)
{
    for (Language language : {Language::fr, Language::ar, Language::en}) {
        open(1280, 720, language);
        addHolders();
        AiConsentGate* gate = openGate();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
        advance(300);
        auto* scroll = gate->dialog()->content()->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        auto* link = find<QPushButton>(QStringLiteral("aiConsentPrivacy"));
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << int(language);
        const QRect shown = QRect(link->mapTo(scroll->viewport(), QPoint(0, 0)), link->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << int(language);
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("aiConsentAgree"))->isVisible());
        delete gate;
        settle();
    }
    // Too low a window: the body scrolls, its text clear of the bar on the end side.
    for (const int width : {460, 1280})
        for (const Language language : {Language::fr, Language::ar, Language::en}) {
            SCOPED_TRACE(std::to_string(width) + " " + std::to_string(int(language)));
            open(width, 380, language);
            addHolders();
            AiConsentGate* gate = openGate();
            ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
            advance(300);
            QWidget* card = gate->dialog()->content();
            EXPECT_LE(card->height(), 380);
            auto* scroll = card->findChild<QScrollArea*>();
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
            EXPECT_TRUE(card->rect().contains(find<QPushButton>(QStringLiteral("aiConsentAgree"))->geometry()));
            for (const char* name : {"aiConsentParagraph1", "aiConsentParagraph2", "aiConsentParagraph3"}) {
                auto* paragraph = find<QLabel>(QString::fromLatin1(name));
                const std::optional<int> room = selvo::testing::roomBesideScrollBar(scroll, paragraph, paragraph->rect());
                ASSERT_TRUE(room.has_value()) << name;
                EXPECT_GE(*room, 8) << name;
            }
            delete gate;
            settle();
        }
}

// Screenshots of the selectors' menus, the output menu and the consent dialog.
TEST_F(ControlsTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        open(900, 640, language);
        auto* dual = new DualModelSelector(
            {.textModels = {model("t1", "Gemini Flash Lite", {"text"}, true), model("t2", "GPT-4.1 mini", {"text"})},
             .imageModels = {model("i1", "Nano image preview", {"text", "image"}), model("i2", "Image One", {"image"})},
             .selectedImageId = QStringLiteral("i2"),
             .textTitle = QStringLiteral("Text model"),
             .imageTitle = QStringLiteral("Image model")},
            window.get());
        dual->move(40, 40);
        dual->show();
        dual->menu()->setParent(window.get(), Qt::Widget);
        dual->menu()->move(40, 90);
        dual->menu()->show();
        auto* output = new QMenu(window.get());
        buildImageGenerationOutputSettingsMenuItems(output, {.imageSize = QStringLiteral("2K"),
                                                             .resolution = QStringLiteral("MEDIA_RESOLUTION_HIGH"),
                                                             .backgroundOptions = {QStringLiteral("auto"), QStringLiteral("transparent")},
                                                             .googleSearch = true,
                                                             .showGrounding = true});
        output->setParent(window.get(), Qt::Widget);
        output->move(480, 40);
        output->show();
        int x = 480;
        for (const ImageAspectRatio ratio : {ImageAspectRatio::square, ImageAspectRatio::story, ImageAspectRatio::landscape16x9}) {
            auto* icon = new AspectRatioIconWidget(ratio, ratio == ImageAspectRatio::story, window.get());
            icon->move(x, 580);
            icon->show();
            x += 30;
        }
        shot(QStringLiteral("ai_kit_selectors_%1").arg(QLatin1String(code)));

        open(900, 640, language);
        scope->addHolder(new PreferencesStore(QStringLiteral("/nonexistent-dir/preferences.json")));
        auto* gate = new AiConsentGate([](QWidget* parent) { return new QWidget(parent); }, window.get());
        gate->setGeometry(window->rect());
        gate->show();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return gate->dialog() != nullptr; }));
        advance(400);
        shot(QStringLiteral("ai_kit_consent_%1").arg(QLatin1String(code)));
    }
}

}  // namespace
}  // namespace selvo::ui
