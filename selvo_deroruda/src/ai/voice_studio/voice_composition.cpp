#include "selvo_deroruda/src/ai/voice_studio/voice_composition.h"

#include "selvo/ai/ai_calculator.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"

#include <QRegularExpression>

#include <algorithm>

namespace selvo::ui::voice {

namespace {

int rowCount(const VoiceStudioInputs& inputs)
{
    return static_cast<int>(inputs.speakerRows.size());
}

int turnCount(const VoiceStudioInputs& inputs)
{
    return static_cast<int>(inputs.dialogueTurns.size());
}

int clampToRows(const VoiceStudioInputs& inputs, int index)
{
    return std::clamp(index, 0, std::max(0, rowCount(inputs) - 1));
}

QString rightTrimmed(QString text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

DialogueTurn newTurn(VoiceStudioInputs& inputs, int speakerIndex)
{
    return DialogueTurn{.key = inputs.nextTurnKey++, .speakerIndex = speakerIndex};
}

}  // namespace

QString refusalText(const i18n::Translations& t, VoiceRefusal refusal)
{
    const auto& m = t.voiceGen().multiSpeaker();
    switch (refusal) {
    case VoiceRefusal::twoVoicesOnly:
        return m.geminiMultiSpeakerTtsAllowsTwo();
    case VoiceRefusal::needsTwoSpeakers:
        return m.dialogueNeedsAtLeastTwoSpeakers();
    case VoiceRefusal::singleNarratorModel:
        return m.thisModelSupportsOnlyOneNarrator();
    case VoiceRefusal::addTurnOrAttach:
        return m.addAtLeastOneTurnOr();
    case VoiceRefusal::enterText:
        return t.voiceGen().errors().enterTextToConvertToSpeech();
    case VoiceRefusal::aliasNotAlphanumeric:
        return m.aliasesMustBeLettersAndNumbers();
    case VoiceRefusal::aliasNotUnique:
        return m.eachAliasMustBeUnique();
    }
    return {};
}

void applyStart(VoiceStudioInputs& inputs, const VoiceGenStart& start)
{
    if (start.initialPrompt && !start.initialPrompt->trimmed().isEmpty())
        inputs.script = start.initialPrompt->trimmed();
    if (!start.initialStoreId && !start.initialProductId)
        return;
    inputs.attachments.clear();
    if (start.initialStoreId)
        inputs.attachments.push_back({.kind = AttachmentKind::store,
                                      .value = start.initialStoreId->toStdString(),
                                      .label = start.initialStoreName.value_or(QString()).toStdString()});
    if (start.initialProductId)
        inputs.attachments.push_back({.kind = AttachmentKind::product,
                                      .value = start.initialProductId->toStdString(),
                                      .label = start.initialProductName.value_or(QString()).toStdString()});
}

bool voiceModelSupportsMultiSpeaker(const std::optional<QString>& modelId)
{
    if (!modelId || modelId->isEmpty())
        return true;
    const QString id = modelId->toLower();
    if (!id.contains(QLatin1String("tts")))
        return false;
    return !id.contains(QLatin1String("flash-lite")) && !id.contains(QLatin1String("lite-preview-tts"));
}

bool isDialogueMode(const VoiceStudioInputs& inputs)
{
    return inputs.multiSpeakerEnabled && voiceModelSupportsMultiSpeaker(inputs.selectedModelId);
}

void setMultiSpeakerEnabled(VoiceStudioInputs& inputs, bool on)
{
    inputs.multiSpeakerEnabled = on;
    if (!on) {
        inputs.speakerRows.clear();
        inputs.dialogueTurns.clear();
        return;
    }
    if (inputs.speakerRows.empty()) {
        inputs.speakerRows.push_back({QStringLiteral("Seller"), QStringLiteral("Kore"), inputs.nextSpeakerKey++});
        inputs.speakerRows.push_back({QStringLiteral("Buyer"), QStringLiteral("Charon"), inputs.nextSpeakerKey++});
    }
    if (inputs.dialogueTurns.empty()) {
        inputs.dialogueTurns.push_back(newTurn(inputs, 0));
        inputs.dialogueTurns.push_back(newTurn(inputs, 1));
    } else {
        clampTurnSpeakerIndices(inputs);
    }
}

std::optional<VoiceRefusal> addSpeakerRow(VoiceStudioInputs& inputs)
{
    if (rowCount(inputs) >= kMaxSpeakerRows)
        return VoiceRefusal::twoVoicesOnly;
    inputs.speakerRows.push_back({QStringLiteral("Speaker") + QString::number(rowCount(inputs) + 1),
                                  QStringLiteral("Leda"), inputs.nextSpeakerKey++});
    clampTurnSpeakerIndices(inputs);
    return std::nullopt;
}

std::optional<VoiceRefusal> removeSpeakerRow(VoiceStudioInputs& inputs, int index)
{
    if (rowCount(inputs) <= kMaxSpeakerRows || index < 0 || index >= rowCount(inputs))
        return VoiceRefusal::needsTwoSpeakers;
    inputs.speakerRows.erase(inputs.speakerRows.begin() + index);
    for (DialogueTurn& turn : inputs.dialogueTurns)
        if (turn.speakerIndex >= index)
            turn.speakerIndex = clampToRows(inputs, turn.speakerIndex - 1);
    clampTurnSpeakerIndices(inputs);
    return std::nullopt;
}

void clampTurnSpeakerIndices(VoiceStudioInputs& inputs)
{
    if (inputs.speakerRows.empty())
        return;
    for (DialogueTurn& turn : inputs.dialogueTurns)
        turn.speakerIndex = clampToRows(inputs, turn.speakerIndex);
}

int defaultSpeakerIndexForInsertedTurn(const VoiceStudioInputs& inputs, int position)
{
    if (inputs.speakerRows.empty() || inputs.dialogueTurns.empty())
        return 0;
    const auto& turns = inputs.dialogueTurns;
    int index = 0;
    if (position <= 0)
        index = turns.front().speakerIndex;
    else if (position >= turnCount(inputs))
        index = turns.back().speakerIndex;
    else
        index = turns[static_cast<std::size_t>(position - 1)].speakerIndex;
    return clampToRows(inputs, index);
}

bool insertDialogueTurnAt(VoiceStudioInputs& inputs, int position)
{
    if (turnCount(inputs) >= kMaxDialogueTurns || position < 0 || position > turnCount(inputs))
        return false;
    const int speaker = defaultSpeakerIndexForInsertedTurn(inputs, position);
    inputs.dialogueTurns.insert(inputs.dialogueTurns.begin() + position, newTurn(inputs, speaker));
    return true;
}

bool removeDialogueTurn(VoiceStudioInputs& inputs, int index)
{
    if (turnCount(inputs) <= 1 || index < 0 || index >= turnCount(inputs))
        return false;
    inputs.dialogueTurns.erase(inputs.dialogueTurns.begin() + index);
    return true;
}

void reorderDialogueTurns(VoiceStudioInputs& inputs, int oldIndex, int newIndex)
{
    moveItem(inputs.dialogueTurns, oldIndex, newIndex);
}

void chooseModel(VoiceStudioInputs& inputs, const QString& modelId)
{
    inputs.selectedModelId = modelId;
    if (!voiceModelSupportsMultiSpeaker(inputs.selectedModelId))
        setMultiSpeakerEnabled(inputs, false);
}

QString speakerRowShortLabel(const VoiceStudioInputs& inputs, int row, bool arabic)
{
    if (row < 0 || row >= rowCount(inputs))
        return {};
    const SpeakerRow& speaker = inputs.speakerRows[static_cast<std::size_t>(row)];
    const QString alias = speaker.alias.trimmed();
    return (alias.isEmpty() ? QStringLiteral("#") + QString::number(row + 1) : alias) + QStringLiteral(" · ")
           + voiceDisplayName(speaker.voiceName, arabic);
}

QString composeMultiSpeakerDialogue(const VoiceStudioInputs& inputs)
{
    if (inputs.speakerRows.empty())
        return {};
    QStringList lines;
    for (const DialogueTurn& turn : inputs.dialogueTurns) {
        const QString text = turn.text.trimmed();
        if (text.isEmpty())
            continue;
        const QString alias =
            inputs.speakerRows[static_cast<std::size_t>(clampToRows(inputs, turn.speakerIndex))].alias.trimmed();
        if (alias.isEmpty())
            continue;
        const QString direction = turn.instructions.trimmed();
        const QString body =
            direction.isEmpty() ? text : QStringLiteral("[") + direction + QStringLiteral("] ") + text;
        lines << alias + QStringLiteral(": ") + body;
    }
    return lines.join(QLatin1Char('\n'));
}

const std::vector<QString>& profileKeys()
{
    static const std::vector<QString> keys = {QStringLiteral("ecommerce"), QStringLiteral("ugc"),
                                              QStringLiteral("serviceAd"), QStringLiteral("dialog")};
    return keys;
}

QString profileTitle(const i18n::Translations& t, const QString& key)
{
    const auto& p = t.voiceGen().profiles();
    if (key == QLatin1String("ecommerce"))
        return p.ecommerceTitle();
    if (key == QLatin1String("ugc"))
        return p.ugcTitle();
    if (key == QLatin1String("serviceAd"))
        return p.serviceAdTitle();
    if (key == QLatin1String("dialog"))
        return p.dialogTitle();
    return key;
}

QString profileDescription(const i18n::Translations& t, const QString& key)
{
    const auto& p = t.voiceGen().profiles();
    if (key == QLatin1String("ecommerce"))
        return p.ecommerceDescription();
    if (key == QLatin1String("ugc"))
        return p.ugcDescription();
    if (key == QLatin1String("serviceAd"))
        return p.serviceAdDescription();
    if (key == QLatin1String("dialog"))
        return p.dialogDescription();
    return {};
}

std::optional<QString> profileInstruction(const i18n::Translations& t, const std::optional<QString>& key)
{
    if (!key)
        return std::nullopt;
    const auto& p = t.voiceGen().profiles();
    if (*key == QLatin1String("ecommerce"))
        return p.ecommerceInstruction();
    if (*key == QLatin1String("ugc"))
        return p.ugcInstruction();
    if (*key == QLatin1String("serviceAd"))
        return p.serviceAdInstruction();
    if (*key == QLatin1String("dialog"))
        return p.dialogInstruction();
    return std::nullopt;
}

bool profileSearchMatches(const i18n::Translations& t, const QString& key, const QString& query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    return profileTitle(t, key).toLower().contains(q) || profileDescription(t, key).toLower().contains(q);
}

std::optional<QString> mergedStyleInstructions(const i18n::Translations& t, const VoiceStudioInputs& inputs,
                                               bool dialogue)
{
    QStringList parts;
    if (const auto profile = profileInstruction(t, inputs.selectedProfileKey); profile && !profile->trimmed().isEmpty())
        parts << profile->trimmed();
    if (dialogue) {
        const QString continuity = t.voiceGen().multiSpeaker().multiSpeakerContinuityNextLinesMay().trimmed();
        if (!continuity.isEmpty())
            parts << continuity;
    }
    if (const QString extra = inputs.extraInstructions.trimmed(); !extra.isEmpty())
        parts << extra;
    if (parts.isEmpty())
        return std::nullopt;
    const QString merged = parts.join(QStringLiteral("\n\n"));
    if (merged.size() <= kMaxStyleInstructionUnits)
        return merged;
    return rightTrimmed(merged.left(kMaxStyleInstructionUnits));
}

QString textToSend(const VoiceStudioInputs& inputs)
{
    return isDialogueMode(inputs) ? composeMultiSpeakerDialogue(inputs) : inputs.script.trimmed();
}

std::variant<VoiceRefusal, PreparedVoiceRun> prepareVoiceRun(const i18n::Translations& t,
                                                            const VoiceStudioInputs& inputs)
{
    if (inputs.multiSpeakerEnabled && !voiceModelSupportsMultiSpeaker(inputs.selectedModelId))
        return VoiceRefusal::singleNarratorModel;
    const bool dialogue = isDialogueMode(inputs);
    const QString text = textToSend(inputs);
    if (text.isEmpty() && inputs.attachments.empty())
        return dialogue ? VoiceRefusal::addTurnOrAttach : VoiceRefusal::enterText;

    PreparedVoiceRun run;
    run.text = text;
    if (dialogue) {
        if (rowCount(inputs) < 2)
            return VoiceRefusal::needsTwoSpeakers;
        static const QRegularExpression alphanumeric(QStringLiteral("^[A-Za-z0-9]+$"));
        QStringList seen;
        QStringList aliases;
        for (const SpeakerRow& row : inputs.speakerRows) {
            const QString alias = row.alias.trimmed();
            if (!alphanumeric.match(alias).hasMatch())
                return VoiceRefusal::aliasNotAlphanumeric;
            if (seen.contains(alias.toLower()))
                return VoiceRefusal::aliasNotUnique;
            seen << alias.toLower();
            aliases << alias;
            run.request.speakers.push_back(Json::object(
                {{"speakerAlias", alias.toStdString()}, {"voiceName", row.voiceName.toStdString()}}));
        }
        run.voiceLabel = aliases.join(QLatin1Char('+'));
    } else {
        run.request.voiceName = inputs.selectedVoiceName;
        run.voiceLabel = inputs.selectedVoiceName;
    }
    run.request.text = text;
    run.request.attachments = inputs.attachments;
    run.request.model = inputs.selectedModelId;
    run.request.enhanceScript = inputs.enhanceScript;
    run.request.styleInstructions = mergedStyleInstructions(t, inputs, dialogue);
    return run;
}

double estimateVoiceCostDzd(const AiCalculator& calculator, const VoiceStudioInputs& inputs)
{
    const QString model = inputs.selectedModelId.value_or(QStringLiteral("gemini-2.5-pro-preview-tts"));
    const std::string modelId = model.toStdString();
    return calculator
        .estimateVoiceover(static_cast<std::int64_t>(inputs.attachments.size()), inputs.enhanceScript, modelId,
                           textToSend(inputs).size())
        .userCostDzd;
}

}  // namespace selvo::ui::voice
