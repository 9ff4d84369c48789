#pragma once

#include "selvo/actions/actions.h"
#include "selvo/attachments/attachment.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace selvo {
class AiCalculator;
}
namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::voice {

inline constexpr int kMaxSpeakerRows = 2;
inline constexpr int kMaxDialogueTurns = 24;
inline constexpr int kMaxStyleInstructionUnits = 4000;

// One speaker of a dialogue; `key` stays with the speaker while it lives (what
// a voice picked for it is applied to), it is not part of its content.
struct SpeakerRow final {
    QString alias;
    QString voiceName;
    quint64 key = 0;
    bool operator==(const SpeakerRow& other) const { return alias == other.alias && voiceName == other.voiceName; }
};

// One line of a dialogue; `key` stays with the line through reorders.
struct DialogueTurn final {
    quint64 key = 0;
    int speakerIndex = 0;
    QString text;
    QString instructions;
    bool showInstructionsField = false;
    bool operator==(const DialogueTurn&) const = default;
};

// Everything the merchant composes in the studio.
struct VoiceStudioInputs final {
    QString script;
    QString extraInstructions;
    bool multiSpeakerEnabled = false;
    std::optional<QString> selectedModelId;
    QString selectedVoiceName = QStringLiteral("Leda");
    bool enhanceScript = false;
    std::optional<QString> selectedProfileKey;
    std::vector<SpeakerRow> speakerRows;
    std::vector<DialogueTurn> dialogueTurns;
    std::vector<Attachment> attachments;
    quint64 nextTurnKey = 1;
    quint64 nextSpeakerKey = 1;
    bool operator==(const VoiceStudioInputs&) const = default;
};

// Why an edit or a run was refused; each has its message.
enum class VoiceRefusal {
    twoVoicesOnly,
    needsTwoSpeakers,
    singleNarratorModel,
    addTurnOrAttach,
    enterText,
    aliasNotAlphanumeric,
    aliasNotUnique,
};
[[nodiscard]] QString refusalText(const i18n::Translations& t, VoiceRefusal refusal);

// The route's extras of /tools/voiceGen.
struct VoiceGenStart final {
    std::optional<QString> initialPrompt;
    std::optional<QString> initialStoreId;
    std::optional<QString> initialStoreName;
    std::optional<QString> initialProductId;
    std::optional<QString> initialProductName;
};
void applyStart(VoiceStudioInputs& inputs, const VoiceGenStart& start);

// True for no model; false for an id without "tts" or with "flash-lite" /
// "lite-preview-tts" (any letter case).
[[nodiscard]] bool voiceModelSupportsMultiSpeaker(const std::optional<QString>& modelId);
[[nodiscard]] bool isDialogueMode(const VoiceStudioInputs& inputs);

// --- edits
void setMultiSpeakerEnabled(VoiceStudioInputs& inputs, bool on);
[[nodiscard]] std::optional<VoiceRefusal> addSpeakerRow(VoiceStudioInputs& inputs);
[[nodiscard]] std::optional<VoiceRefusal> removeSpeakerRow(VoiceStudioInputs& inputs, int index);
void clampTurnSpeakerIndices(VoiceStudioInputs& inputs);
[[nodiscard]] int defaultSpeakerIndexForInsertedTurn(const VoiceStudioInputs& inputs, int position);
// False (nothing changed) at 24 turns or for a position outside 0 … turns.
bool insertDialogueTurnAt(VoiceStudioInputs& inputs, int position);
bool removeDialogueTurn(VoiceStudioInputs& inputs, int index);
// `newIndex` counts the dragged turn (a move down lands one lower).
void reorderDialogueTurns(VoiceStudioInputs& inputs, int oldIndex, int newIndex);
// A model that speaks one voice only ends the dialogue and drops its rows and turns.
void chooseModel(VoiceStudioInputs& inputs, const QString& modelId);

// --- texts
// "<alias or #n> · <voice>".
[[nodiscard]] QString speakerRowShortLabel(const VoiceStudioInputs& inputs, int row, bool arabic);
[[nodiscard]] QString composeMultiSpeakerDialogue(const VoiceStudioInputs& inputs);
// The style profiles in picker order.
[[nodiscard]] const std::vector<QString>& profileKeys();
[[nodiscard]] QString profileTitle(const i18n::Translations& t, const QString& key);
[[nodiscard]] QString profileDescription(const i18n::Translations& t, const QString& key);
[[nodiscard]] std::optional<QString> profileInstruction(const i18n::Translations& t,
                                                        const std::optional<QString>& key);
[[nodiscard]] bool profileSearchMatches(const i18n::Translations& t, const QString& key, const QString& query);
// Profile, continuity (dialogue only) and extra notes, blank-line separated,
// cut to 4,000 UTF-16 units and right-trimmed; none when all are blank.
[[nodiscard]] std::optional<QString> mergedStyleInstructions(const i18n::Translations& t,
                                                             const VoiceStudioInputs& inputs, bool dialogue);

// --- a run
// The text a run would send: the composed dialogue, or the trimmed script.
[[nodiscard]] QString textToSend(const VoiceStudioInputs& inputs);
struct PreparedVoiceRun final {
    VoiceoverRequest request;
    QString text;
    // Kept in the history as the entry's voice: the "+"-joined aliases of a
    // dialogue, else the narrator's voice.
    QString voiceLabel;
};
// The checks before a run, in order, then the request.
[[nodiscard]] std::variant<VoiceRefusal, PreparedVoiceRun> prepareVoiceRun(const i18n::Translations& t,
                                                                          const VoiceStudioInputs& inputs);
// The Generate button's price in DZD.
[[nodiscard]] double estimateVoiceCostDzd(const AiCalculator& calculator, const VoiceStudioInputs& inputs);

}  // namespace selvo::ui::voice
