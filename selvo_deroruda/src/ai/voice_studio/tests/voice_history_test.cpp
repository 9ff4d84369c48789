#include "selvo_deroruda/src/ai/voice_studio/voice_history.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "testing/json_keys.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

namespace selvo::ui::voice {
namespace {

const i18n::Translations& en()
{
    static i18n::TranslationRoots roots;
    static const i18n::Translations& t = *selvo::testing::runTask(roots.load(i18n::AppLocale::en));
    return t;
}

using selvo::testing::keysOf;

VoiceHistoryEntry entryAt(const QString& url, const QString& text)
{
    return {.audioUrl = url,
            .text = text,
            .modelId = "gemini-2.5-flash-preview-tts",
            .voiceName = "Kore",
            .createdAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0, 0, 250))};
}

TEST(VoiceHistory, AgesAndLabels)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    struct Case {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {{3 * 60, "3m"},           {5 * 3600, "5h"},         {10 * 86400, "1w"},  {65 * 86400, "2mo"},
                 {30 * 86400, "1mo"},      {29 * 86400, "4w"},       {6 * 86400 + 23 * 3600, "6d"},
                 {59, "now"},              {-3600, "now"}};
    for (const Case& c : cases)
        EXPECT_EQ(shortAgeText(now.addSecs(-c.secondsAgo), now, en()), c.text) << c.secondsAgo;

    EXPECT_EQ(shortLabel("   "), "Voice");
    EXPECT_EQ(shortLabel(QString(51, QLatin1Char('a'))), QString(50, QLatin1Char('a')) + "...");
    EXPECT_EQ(shortLabel(QString(50, QLatin1Char('a'))), QString(50, QLatin1Char('a')));
}

TEST(VoiceHistory, StoredFormKeepsKeyOrders)
{
    VoiceStudioInputs in;
    setMultiSpeakerEnabled(in, true);
    in.dialogueTurns[0].instructions = "soft ";
    in.extraInstructions = " as typed ";
    in.attachments.push_back({.kind = AttachmentKind::url, .value = "https://shop.example", .label = "Shop"});
    VoiceHistoryEntry entry = entryAt("https://a/1.wav", "Hi");
    entry.snapshot = captureSnapshot(in);
    const Json json = entryToJson(entry);
    EXPECT_EQ(keysOf(json.value()), (std::vector<std::string>{"audioUrl", "text", "modelId", "voiceName",
                                                                "enhancedScript", "createdAt", "snapshot"}));
    EXPECT_EQ(json["createdAt"].value(), "2026-12-01T10:00:00.250");
    const Json snapshotJson = json["snapshot"];
    const auto& snapshot = snapshotJson.value();
    EXPECT_EQ(keysOf(snapshot),
              (std::vector<std::string>{"v", "multiSpeakerEnabled", "selectedModelId", "enhanceScript",
                                        "selectedProfileKey", "extraStyleInstructions", "selectedVoiceName",
                                        "speakerRows", "dialogueTurns", "attachments"}));
    EXPECT_EQ(snapshot["extraStyleInstructions"], " as typed ");
    EXPECT_EQ(keysOf(snapshot["dialogueTurns"][0]),
              (std::vector<std::string>{"speakerIndex", "text", "instructions", "instructionsExpanded"}));
    EXPECT_EQ(entryFromJson(json), entry);

    // No snapshot: no key; microseconds are read; wrong types are refused.
    entry.snapshot.reset();
    EXPECT_FALSE(entryToJson(entry).contains("snapshot"));
    nlohmann::ordered_json raw = entryToJson(entry).value();
    raw["createdAt"] = "2026-12-01T10:00:00.250123";
    raw["enhancedScript"] = nullptr;
    EXPECT_EQ(entryFromJson(Json(raw))->createdAt.time().msec(), 250);
    raw["modelId"] = 3;
    EXPECT_FALSE(entryFromJson(Json(raw)).has_value());
    EXPECT_EQ(isoLocal(entry.createdAt, 250123), "2026-12-01T10:00:00.250123");
}

TEST(VoiceHistory, UnreadableElementsSurviveAndUnparsableTextIsBackedUp)
{
    QTemporaryDir dir;
    PreferencesStore store(dir.filePath("p.json"));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back(entryToJson(entryAt("https://a/1.wav", "one")).value());
    list.push_back({{"audioUrl", "https://a/2.wav"}, {"createdAt", "2026-12-01T10:00:00.000"}});  // no text
    list.push_back(entryToJson(entryAt("https://a/3.wav", "three")).value());
    store.setString(kVoiceHistoryKey, QString::fromStdString(list.dump()));

    VoiceHistory history;
    ASSERT_TRUE(history.load(store));
    ASSERT_EQ(history.entries().size(), 2u);
    EXPECT_EQ(history.entries()[1].text, "three");
    EXPECT_EQ(history.unreadableCount(), 1);
    history.append(entryAt("https://a/4.wav", "four"));
    history.save(store, 1);
    const auto saved = nlohmann::ordered_json::parse(store.getString(kVoiceHistoryKey)->toStdString());
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1], list[1]);
    EXPECT_EQ(saved[3]["text"], "four");

    store.setString(kVoiceHistoryKey, "{not json");
    EXPECT_FALSE(history.load(store));
    EXPECT_TRUE(history.entries().empty());
    history.append(entryAt("https://a/5.wav", "five"));
    history.save(store, 1234);
    EXPECT_EQ(store.getString("voice_gen_history_backup_1234"), "{not json");
    EXPECT_EQ(nlohmann::ordered_json::parse(store.getString(kVoiceHistoryKey)->toStdString()).size(), 1u);
}

TEST(VoiceHistory, ApplyingEntries)
{
    VoiceStudioInputs narrator;
    narrator.selectedVoiceName = "Puck";
    narrator.selectedProfileKey = "ugc";
    narrator.extraInstructions = "calm";
    narrator.selectedModelId = "gemini-2.5-pro-preview-tts";
    narrator.attachments.push_back({.kind = AttachmentKind::store, .value = "s1", .label = "Shop"});
    VoiceHistoryEntry said = entryAt("https://a/1.wav", "Hello");
    said.snapshot = captureSnapshot(narrator);

    VoiceStudioInputs in;
    setMultiSpeakerEnabled(in, true);
    applyHistoryEntry(in, said);
    EXPECT_FALSE(in.multiSpeakerEnabled);
    EXPECT_EQ(in.script, "Hello");
    EXPECT_EQ(in.selectedVoiceName, "Puck");
    EXPECT_EQ(in.selectedProfileKey, QStringLiteral("ugc"));
    EXPECT_EQ(in.extraInstructions, "calm");
    EXPECT_EQ(in.attachments, narrator.attachments);
    EXPECT_TRUE(in.speakerRows.empty());

    // A dialogue of 30 turns comes back whole, the narrator script empty.
    VoiceStudioInputs talk;
    setMultiSpeakerEnabled(talk, true);
    talk.dialogueTurns.clear();
    for (int i = 0; i < 30; ++i)
        talk.dialogueTurns.push_back({.key = 100u + i, .speakerIndex = i % 2, .text = QString::number(i)});
    VoiceHistoryEntry dialogue = entryAt("https://a/2.wav", "Seller: 0");
    dialogue.snapshot = captureSnapshot(talk);
    in = {};
    in.script = "typed";
    applyHistoryEntry(in, dialogue);
    EXPECT_TRUE(in.multiSpeakerEnabled);
    EXPECT_EQ(in.dialogueTurns.size(), 30u);
    EXPECT_EQ(in.speakerRows, talk.speakerRows);
    EXPECT_TRUE(in.script.isEmpty());

    // Three rows restore two; one row or a one-voice model fall back to the narrator.
    nlohmann::ordered_json snap = dialogue.snapshot->value();
    snap["speakerRows"].push_back({{"alias", "Third"}, {"voiceName", "Puck"}});
    dialogue.snapshot = Json(snap);
    applyHistoryEntry(in, dialogue);
    EXPECT_EQ(in.speakerRows.size(), 2u);
    snap["speakerRows"] = nlohmann::ordered_json::array({{{"alias", ""}}});
    dialogue.snapshot = Json(snap);
    applyHistoryEntry(in, dialogue);
    EXPECT_FALSE(in.multiSpeakerEnabled);
    EXPECT_EQ(in.speakerRows[0], (SpeakerRow{"Speaker", "Leda"}));
    EXPECT_EQ(in.script, "Seller: 0");
    snap = captureSnapshot(talk).value();
    snap["selectedModelId"] = "gemini-2.5-flash-lite-preview-tts";
    dialogue.snapshot = Json(snap);
    applyHistoryEntry(in, dialogue);
    EXPECT_FALSE(in.multiSpeakerEnabled);
    EXPECT_EQ(in.script, "Seller: 0");

    // Without a snapshot (or of another version) the entry's own fields.
    VoiceHistoryEntry plain = entryAt("https://a/3.wav", "Plain");
    plain.voiceName = "Seller+Buyer";
    in = {};
    in.selectedVoiceName = "Orus";
    in.selectedProfileKey = "ugc";
    applyHistoryEntry(in, plain);
    EXPECT_EQ(in.selectedVoiceName, "Orus");
    EXPECT_FALSE(in.selectedProfileKey.has_value());
    EXPECT_EQ(in.selectedModelId, QStringLiteral("gemini-2.5-flash-preview-tts"));
    plain.voiceName = "Kore";
    plain.snapshot = Json::object({{"v", 2}});
    applyHistoryEntry(in, plain);
    EXPECT_EQ(in.selectedVoiceName, "Kore");
    EXPECT_EQ(in.script, "Plain");
}

}  // namespace
}  // namespace selvo::ui::voice
