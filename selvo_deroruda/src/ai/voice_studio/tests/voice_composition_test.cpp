#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_composition.h"

#include "selvo/ai/ai_calculator.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace selvo::ui::voice {
namespace {

const i18n::Translations& english()
{
    static i18n::TranslationRoots roots;
    static const i18n::Translations& en = *selvo::testing::runTask(roots.load(i18n::AppLocale::en));
    return en;
}

const i18n::Translations& french()
{
    static i18n::TranslationRoots roots;
    static const i18n::Translations& fr = *selvo::testing::runTask(roots.load(i18n::AppLocale::fr));
    return fr;
}

VoiceStudioInputs dialogueOf(std::vector<std::pair<int, QString>> lines)
{
    VoiceStudioInputs in;
    setMultiSpeakerEnabled(in, true);
    in.dialogueTurns.clear();
    for (auto& [speaker, text] : lines)
        in.dialogueTurns.push_back({.key = in.nextTurnKey++, .speakerIndex = speaker, .text = text});
    return in;
}

std::optional<VoiceRefusal> refusalOf(const VoiceStudioInputs& in)
{
    auto prepared = prepareVoiceRun(english(), in);
    if (const auto* refusal = std::get_if<VoiceRefusal>(&prepared))
        return *refusal;
    return std::nullopt;
}

PreparedVoiceRun runOf(const VoiceStudioInputs& in)
{
    auto prepared = prepareVoiceRun(english(), in);
    EXPECT_TRUE(std::holds_alternative<PreparedVoiceRun>(prepared));
    return std::get<PreparedVoiceRun>(prepared);
}

TEST(VoiceCatalog, VoicesNamesAndDemoAddresses)
{
    const auto& voices = voiceCatalog();
    ASSERT_EQ(voices.size(), 30u);
    EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [](const VoiceInfo& v) { return v.female; }), 14);
    EXPECT_EQ(voices.front().name, "Achernar");
    EXPECT_EQ(voices.back().name, "Zubenelgenubi");

    EXPECT_EQ(voiceDisplayName("Laomedeia", true), voiceDisplayName("Leda", true));
    EXPECT_EQ(voiceDisplayName("Leda", true), QString::fromUtf8("ليلى"));
    EXPECT_EQ(voiceDisplayName("Leda", false), "Leda");
    EXPECT_EQ(voiceDisplayName("Nobody", false), "Achernar");

    EXPECT_EQ(voiceDemoUrl("http://h", "Zephyr"), "http://h/gemini-tts-voices/zephyr.wav");
    EXPECT_EQ(voiceDemoUrl("http://h", "Aoede"), "http://h/gemini-tts-voices/aoeda.wav");
}

TEST(VoiceComposition, MultiSpeakerModels)
{
    struct Case {
        std::optional<QString> id;
        bool multi;
    } cases[] = {{std::nullopt, true},
                 {QString(), true},
                 {"gemini-2.5-flash-preview-tts", true},
                 {"Gemini-2.5-PRO-Preview-TTS", true},
                 {"gemini-2.5-flash-lite-preview-tts", false},
                 {"x-lite-preview-tts", false},
                 {"gemini-flash-lite-tts", false},
                 {"gpt-4o-audio", false}};
    for (const Case& c : cases)
        EXPECT_EQ(voiceModelSupportsMultiSpeaker(c.id), c.multi) << c.id.value_or("none").toStdString();
}

TEST(VoiceComposition, DialogueSwitchSeedsTheDefaultCastAndDropsEverythingOff)
{
    VoiceStudioInputs in;
    in.script = "kept";
    setMultiSpeakerEnabled(in, true);
    ASSERT_EQ(in.speakerRows.size(), 2u);
    EXPECT_EQ(in.speakerRows[0], (SpeakerRow{"Seller", "Kore"}));
    EXPECT_EQ(in.speakerRows[1], (SpeakerRow{"Buyer", "Charon"}));
    ASSERT_EQ(in.dialogueTurns.size(), 2u);
    EXPECT_EQ(in.dialogueTurns[0].speakerIndex, 0);
    EXPECT_EQ(in.dialogueTurns[1].speakerIndex, 1);
    EXPECT_TRUE(in.dialogueTurns[0].text.isEmpty());
    EXPECT_NE(in.dialogueTurns[0].key, in.dialogueTurns[1].key);
    EXPECT_EQ(speakerRowShortLabel(in, 0, false), QString::fromUtf8("Seller · Kore"));
    in.speakerRows[1].alias = "  ";
    EXPECT_EQ(speakerRowShortLabel(in, 1, true), QString::fromUtf8("#2 · شريف"));

    in.dialogueTurns[0].text = "gone";
    setMultiSpeakerEnabled(in, false);
    EXPECT_TRUE(in.speakerRows.empty());
    EXPECT_TRUE(in.dialogueTurns.empty());
    EXPECT_EQ(in.script, "kept");
    setMultiSpeakerEnabled(in, true);
    EXPECT_EQ(in.speakerRows[0].alias, "Seller");
    EXPECT_TRUE(in.dialogueTurns[0].text.isEmpty());

    // A one-voice model ends the dialogue.
    chooseModel(in, "gemini-2.5-flash-lite-preview-tts");
    EXPECT_FALSE(in.multiSpeakerEnabled);
    EXPECT_TRUE(in.speakerRows.empty());
    EXPECT_TRUE(in.dialogueTurns.empty());
}

TEST(VoiceComposition, SpeakerAndTurnLimits)
{
    VoiceStudioInputs in;
    EXPECT_EQ(addSpeakerRow(in), std::nullopt);
    EXPECT_EQ(in.speakerRows.back(), (SpeakerRow{"Speaker1", "Leda"}));
    EXPECT_EQ(addSpeakerRow(in), std::nullopt);
    EXPECT_EQ(in.speakerRows.back().alias, "Speaker2");
    EXPECT_EQ(addSpeakerRow(in), VoiceRefusal::twoVoicesOnly);
    EXPECT_EQ(removeSpeakerRow(in, 0), VoiceRefusal::needsTwoSpeakers);
    EXPECT_EQ(in.speakerRows.size(), 2u);
    EXPECT_EQ(refusalText(english(), VoiceRefusal::twoVoicesOnly),
              "Gemini multi-speaker TTS allows two voices only. Remove a cast member to add another.");

    VoiceStudioInputs d = dialogueOf({{1, "a"}});
    EXPECT_FALSE(removeDialogueTurn(d, 0));  // the last turn stays
    EXPECT_TRUE(insertDialogueTurnAt(d, 1));  // below a Buyer line: Buyer
    EXPECT_EQ(d.dialogueTurns[1].speakerIndex, 1);
    d.dialogueTurns[0].speakerIndex = 0;
    EXPECT_TRUE(insertDialogueTurnAt(d, 0));  // at the top: the first line's speaker
    EXPECT_EQ(d.dialogueTurns[0].speakerIndex, 0);
    EXPECT_FALSE(insertDialogueTurnAt(d, 5));
    EXPECT_FALSE(insertDialogueTurnAt(d, -1));
    while (insertDialogueTurnAt(d, static_cast<int>(d.dialogueTurns.size()))) {
    }
    EXPECT_EQ(d.dialogueTurns.size(), 24u);
    EXPECT_TRUE(removeDialogueTurn(d, 3));
    EXPECT_TRUE(insertDialogueTurnAt(d, 23));

    // Clamping pulls every index into the rows.
    d.dialogueTurns[0].speakerIndex = 7;
    d.dialogueTurns[1].speakerIndex = -2;
    clampTurnSpeakerIndices(d);
    EXPECT_EQ(d.dialogueTurns[0].speakerIndex, 1);
    EXPECT_EQ(d.dialogueTurns[1].speakerIndex, 0);
}

TEST(VoiceComposition, ReorderCountsTheDraggedTurn)
{
    struct Case {
        int from;
        int to;
        const char* order;
    } cases[] = {{0, 3, "bca"}, {0, 2, "bac"}, {2, 0, "cab"}, {1, 1, "abc"}, {1, 2, "abc"}};
    for (const Case& c : cases) {
        VoiceStudioInputs in = dialogueOf({{0, "a"}, {1, "b"}, {0, "c"}});
        reorderDialogueTurns(in, c.from, c.to);
        QString order;
        for (const auto& turn : in.dialogueTurns)
            order += turn.text;
        EXPECT_EQ(order, c.order) << c.from << "->" << c.to;
    }
}

TEST(VoiceComposition, DialogueRequest)
{
    VoiceStudioInputs in = dialogueOf({{1, "Do you ship to Oran?"}, {0, "Yes, in 48 hours."}});
    in.dialogueTurns[0].instructions = "hesitant";
    in.selectedModelId = "gemini-2.5-flash-preview-tts";
    in.script = "hidden narrator script";
    const PreparedVoiceRun run = runOf(in);
    EXPECT_EQ(run.request.text, "Buyer: [hesitant] Do you ship to Oran?\nSeller: Yes, in 48 hours.");
    EXPECT_EQ(run.request.styleInstructions,
              english().voiceGen().multiSpeaker().multiSpeakerContinuityNextLinesMay().trimmed());
    EXPECT_FALSE(run.request.voiceName.has_value());
    ASSERT_EQ(run.request.speakers.size(), 2u);
    EXPECT_EQ(run.request.speakers[0].dump(), R"({"speakerAlias":"Seller","voiceName":"Kore"})");
    EXPECT_EQ(run.request.speakers[1].dump(), R"({"speakerAlias":"Buyer","voiceName":"Charon"})");
    EXPECT_EQ(run.voiceLabel, "Seller+Buyer");
    EXPECT_TRUE(run.request.attachments.empty());

    // Past the rows speaks with the last row; empty lines and blank aliases drop out.
    VoiceStudioInputs odd = dialogueOf({{5, "late"}, {0, "  "}, {0, "x"}});
    EXPECT_EQ(composeMultiSpeakerDialogue(odd), "Buyer: late\nSeller: x");
    odd.speakerRows[0].alias = " ";
    EXPECT_EQ(composeMultiSpeakerDialogue(odd), "Buyer: late");
}

TEST(VoiceComposition, NarratorRequestAndTheMergedInstructions)
{
    VoiceStudioInputs in;
    in.script = "  Hello there  ";
    const PreparedVoiceRun run = runOf(in);
    EXPECT_EQ(run.request.text, "Hello there");
    EXPECT_EQ(run.request.voiceName, QStringLiteral("Leda"));
    EXPECT_TRUE(run.request.speakers.empty());
    EXPECT_FALSE(run.request.model.has_value());
    EXPECT_FALSE(run.request.styleInstructions.has_value());
    EXPECT_EQ(run.voiceLabel, "Leda");

    in.selectedProfileKey = "ecommerce";
    in.extraInstructions = QString(5000, QLatin1Char('n'));
    EXPECT_EQ(mergedStyleInstructions(english(), in, false)->size(), kMaxStyleInstructionUnits);
    EXPECT_TRUE(mergedStyleInstructions(english(), in, false)->startsWith("You are an enthusiastic e"));

    // A cut that ends in blanks is right-trimmed; exactly 4,000 stays whole.
    const QString profile = *profileInstruction(english(), in.selectedProfileKey);
    in.extraInstructions = QString(4000 - profile.size() - 2 - 3, QLatin1Char('x')) + "   yyyy";
    EXPECT_EQ(mergedStyleInstructions(english(), in, false)->size(), 4000 - 3);
    in.selectedProfileKey.reset();
    in.extraInstructions = QString(4000, QLatin1Char('z'));
    EXPECT_EQ(mergedStyleInstructions(english(), in, false)->size(), 4000);

    // The instructions follow the UI language.
    in.extraInstructions.clear();
    in.selectedProfileKey = "ugc";
    EXPECT_EQ(mergedStyleInstructions(french(), in, false), french().voiceGen().profiles().ugcInstruction());
    EXPECT_NE(french().voiceGen().profiles().ugcInstruction(), english().voiceGen().profiles().ugcInstruction());
    in.selectedProfileKey = "other";
    EXPECT_FALSE(mergedStyleInstructions(english(), in, false).has_value());
}

TEST(VoiceComposition, ChecksInOrder)
{
    const auto dialogue = [](const QString& a, const QString& b) {
        VoiceStudioInputs in = dialogueOf({{0, "hi"}});
        in.speakerRows[0].alias = a;
        in.speakerRows[1].alias = b;
        return in;
    };
    VoiceStudioInputs empty;
    VoiceStudioInputs emptyDialogue = dialogueOf({{0, " "}});
    VoiceStudioInputs lite = dialogueOf({{0, "hi"}});
    lite.selectedModelId = "gemini-2.5-flash-lite-preview-tts";
    VoiceStudioInputs oneRow = dialogueOf({{0, "hi"}});
    oneRow.speakerRows.pop_back();
    struct Case {
        const char* name;
        VoiceStudioInputs in;
        std::optional<VoiceRefusal> refusal;
    } cases[] = {
        {"empty script", empty, VoiceRefusal::enterText},
        {"empty dialogue", emptyDialogue, VoiceRefusal::addTurnOrAttach},
        {"one-voice model", lite, VoiceRefusal::singleNarratorModel},
        {"one speaker", oneRow, VoiceRefusal::needsTwoSpeakers},
        {"same alias", dialogue("Ali", "ALI"), VoiceRefusal::aliasNotUnique},
        {"Sam and sam", dialogue("Sam", "sam"), VoiceRefusal::aliasNotUnique},
        {"dash", dialogue("Ali-2", "Bob"), VoiceRefusal::aliasNotAlphanumeric},
        {"space", dialogue("Sam 1", "Bob"), VoiceRefusal::aliasNotAlphanumeric},
        {"accent", dialogue("Bob", QString::fromUtf8("Séa")), VoiceRefusal::aliasNotAlphanumeric},
        {"blank second alias", dialogue("Bob", " "), VoiceRefusal::aliasNotAlphanumeric},
        {"speaker of every line blank", dialogue("", "Bob"), VoiceRefusal::addTurnOrAttach},
        {"trimmed aliases pass", dialogue(" Speaker1 ", "Speaker2"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf(c.in), c.refusal) << c.name;
    EXPECT_EQ(refusalText(english(), VoiceRefusal::aliasNotUnique), "Each alias must be unique.");
    EXPECT_EQ(refusalText(english(), VoiceRefusal::aliasNotAlphanumeric),
              "Aliases must be letters and numbers only, no spaces.");
    EXPECT_EQ(refusalText(english(), VoiceRefusal::enterText), "Please enter text to convert to speech");

    // Attachments alone go out with an empty text.
    emptyDialogue.attachments.push_back({.kind = AttachmentKind::url, .value = "https://shop.example"});
    const PreparedVoiceRun run = runOf(emptyDialogue);
    EXPECT_TRUE(run.request.text.isEmpty());
    EXPECT_EQ(run.request.speakers.size(), 2u);
}

TEST(VoiceComposition, ProfilesSearchAndStartExtras)
{
    QStringList found;
    for (const QString& key : profileKeys())
        if (profileSearchMatches(english(), key, "PODCAST"))
            found << key;
    EXPECT_EQ(found, QStringList{"dialog"});
    for (const QString& key : profileKeys())
        EXPECT_TRUE(profileSearchMatches(english(), key, "   "));
    EXPECT_TRUE(profileSearchMatches(english(), "ecommerce", "persuasive"));  // by description
    EXPECT_EQ(profileTitle(english(), "other"), "other");
    EXPECT_EQ(profileDescription(english(), "other"), "");

    VoiceStudioInputs in;
    applyStart(in, {.initialPrompt = "  Say hi ", .initialProductId = "p1", .initialProductName = "Shoes"});
    EXPECT_EQ(in.script, "Say hi");
    ASSERT_EQ(in.attachments.size(), 1u);
    EXPECT_EQ(in.attachments[0].toJson().dump(), R"({"type":"product","value":"p1","label":"Shoes"})");
    applyStart(in, {.initialStoreId = "s1", .initialProductId = "p1"});
    ASSERT_EQ(in.attachments.size(), 2u);
    EXPECT_EQ(in.attachments[0].toJson().dump(), R"({"type":"store","value":"s1"})");
}

TEST(VoiceComposition, PriceUsesTheDefaultModelAndTheSentText)
{
    const AiCalculator calculator{AiCalculatorConfig{}};
    VoiceStudioInputs in;
    in.script = QString(400, QLatin1Char('a'));
    VoiceStudioInputs named = in;
    named.selectedModelId = "gemini-2.5-pro-preview-tts";
    EXPECT_EQ(estimateVoiceCostDzd(calculator, in), estimateVoiceCostDzd(calculator, named));
    EXPECT_EQ(estimateVoiceCostDzd(calculator, in),
              calculator.estimateVoiceover(0, false, "gemini-2.5-pro-preview-tts", 400).userCostDzd);
}

}  // namespace
}  // namespace selvo::ui::voice
