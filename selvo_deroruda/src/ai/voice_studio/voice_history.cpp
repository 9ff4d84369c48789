#include "selvo_deroruda/src/ai/voice_studio/voice_history.h"

#include "selvo/core/json_number.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

Q_LOGGING_CATEGORY(lcVoiceHistory, "selvo.ui.voiceStudio")

namespace selvo::ui::voice {

namespace {

std::optional<QString> textOf(const OrderedJson& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Present as a string, or absent/null; anything else is unreadable.
bool optionalText(const OrderedJson& object, const char* key, std::optional<QString>& out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

bool flagOf(const OrderedJson& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

std::optional<QDateTime> parseIso(const QString& text)
{
    // Qt reads milliseconds only: cut a longer fraction to three digits.
    static const QRegularExpression fraction(QStringLiteral("^(.*T\\d\\d:\\d\\d:\\d\\d)\\.(\\d{1,9})(.*)$"));
    QString input = text;
    if (const auto m = fraction.match(text); m.hasMatch())
        input = m.captured(1) + QLatin1Char('.') + (m.captured(2) + QStringLiteral("00")).left(3) + m.captured(3);
    QDateTime moment = QDateTime::fromString(input, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

}  // namespace

QString shortLabel(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Voice");
    return trimmed.size() > 50 ? trimmed.left(50) + QStringLiteral("...") : trimmed;
}

QString isoLocal(const QDateTime& moment, int microseconds)
{
    QString text = moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microseconds % 1000 != 0)
        text += QStringLiteral("%1").arg(microseconds % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

Json entryToJson(const VoiceHistoryEntry& entry)
{
    OrderedJson out = OrderedJson::object();
    out["audioUrl"] = entry.audioUrl.toStdString();
    out["text"] = entry.text.toStdString();
    out["modelId"] = entry.modelId ? OrderedJson(entry.modelId->toStdString()) : OrderedJson(nullptr);
    out["voiceName"] = entry.voiceName ? OrderedJson(entry.voiceName->toStdString()) : OrderedJson(nullptr);
    out["enhancedScript"] = entry.enhancedScript;
    out["createdAt"] = isoLocal(entry.createdAt).toStdString();
    if (entry.snapshot && entry.snapshot->isObject() && entry.snapshot->size() > 0)
        out["snapshot"] = entry.snapshot->value();
    return Json(std::move(out));
}

std::optional<VoiceHistoryEntry> entryFromJson(const Json& element)
{
    if (!element.isObject())
        return std::nullopt;
    const OrderedJson& o = element.value();
    VoiceHistoryEntry entry;
    const auto audioUrl = textOf(o, "audioUrl");
    const auto text = textOf(o, "text");
    const auto createdAt = textOf(o, "createdAt");
    if (!audioUrl || !text || !createdAt)
        return std::nullopt;
    entry.audioUrl = *audioUrl;
    entry.text = *text;
    if (!optionalText(o, "modelId", entry.modelId) || !optionalText(o, "voiceName", entry.voiceName))
        return std::nullopt;
    if (const auto it = o.find("enhancedScript"); it != o.end() && !it->is_null() && !it->is_boolean())
        return std::nullopt;
    entry.enhancedScript = flagOf(o, "enhancedScript");
    const auto moment = parseIso(*createdAt);
    if (!moment)
        return std::nullopt;
    entry.createdAt = *moment;
    if (const auto it = o.find("snapshot"); it != o.end() && it->is_object())
        entry.snapshot = Json(*it);
    return entry;
}

Json captureSnapshot(const VoiceStudioInputs& in)
{
    const auto textOrNull = [](const std::optional<QString>& text) {
        return text ? OrderedJson(text->toStdString()) : OrderedJson(nullptr);
    };
    OrderedJson out = OrderedJson::object();
    out["v"] = 1;
    out["multiSpeakerEnabled"] = in.multiSpeakerEnabled;
    out["selectedModelId"] = textOrNull(in.selectedModelId);
    out["enhanceScript"] = in.enhanceScript;
    out["selectedProfileKey"] = textOrNull(in.selectedProfileKey);
    out["extraStyleInstructions"] = in.extraInstructions.toStdString();
    out["selectedVoiceName"] = in.selectedVoiceName.toStdString();
    OrderedJson rows = OrderedJson::array();
    for (const SpeakerRow& row : in.speakerRows)
        rows.push_back({{"alias", row.alias.toStdString()}, {"voiceName", row.voiceName.toStdString()}});
    out["speakerRows"] = std::move(rows);
    OrderedJson turns = OrderedJson::array();
    for (const DialogueTurn& turn : in.dialogueTurns)
        turns.push_back({{"speakerIndex", turn.speakerIndex},
                         {"text", turn.text.toStdString()},
                         {"instructions", turn.instructions.toStdString()},
                         {"instructionsExpanded", turn.showInstructionsField}});
    out["dialogueTurns"] = std::move(turns);
    OrderedJson attachments = OrderedJson::array();
    for (const Attachment& attachment : in.attachments)
        attachments.push_back(attachment.toJson().value());
    out["attachments"] = std::move(attachments);
    return Json(std::move(out));
}

namespace {

std::optional<Attachment> attachmentOf(const OrderedJson& o)
{
    const auto type = textOf(o, "type");
    const auto value = textOf(o, "value");
    if (!type || !value || value->isEmpty())
        return std::nullopt;
    const auto kind = enumFromWire<AttachmentKind>(type->toStdString());
    if (!kind)
        return std::nullopt;
    Attachment out{.kind = *kind, .value = value->toStdString()};
    if (const auto label = textOf(o, "label"))
        out.label = label->toStdString();
    if (const auto prompt = textOf(o, "prompt"))
        out.prompt = prompt->toStdString();
    return out;
}

void applySnapshot(VoiceStudioInputs& in, const OrderedJson& s, const QString& text)
{
    in.multiSpeakerEnabled = flagOf(s, "multiSpeakerEnabled");
    in.selectedModelId = textOf(s, "selectedModelId");
    in.enhanceScript = flagOf(s, "enhanceScript");
    in.selectedProfileKey = textOf(s, "selectedProfileKey");
    in.extraInstructions = textOf(s, "extraStyleInstructions").value_or(QString());
    in.selectedVoiceName = textOf(s, "selectedVoiceName").value_or(QStringLiteral("Leda"));

    in.attachments.clear();
    if (const auto it = s.find("attachments"); it != s.end() && it->is_array())
        for (const OrderedJson& element : *it)
            if (element.is_object())
                if (auto attachment = attachmentOf(element))
                    in.attachments.push_back(std::move(*attachment));

    if (const auto it = s.find("speakerRows"); it != s.end() && it->is_array())
        for (const OrderedJson& element : *it) {
            if (in.speakerRows.size() >= kMaxSpeakerRows)
                break;
            if (!element.is_object())
                continue;
            const QString alias = textOf(element, "alias").value_or(QString());
            in.speakerRows.push_back({alias.isEmpty() ? QStringLiteral("Speaker") : alias,
                                      textOf(element, "voiceName").value_or(QStringLiteral("Leda")),
                                      in.nextSpeakerKey++});
        }

    if (const auto it = s.find("dialogueTurns"); it != s.end() && it->is_array())
        for (const OrderedJson& element : *it) {
            if (!element.is_object())
                continue;
            DialogueTurn turn{.key = in.nextTurnKey++};
            turn.instructions = textOf(element, "instructions").value_or(QString());
            const auto expanded = element.find("instructionsExpanded");
            turn.showInstructionsField = expanded != element.end() && expanded->is_boolean()
                                             ? expanded->get<bool>()
                                             : !turn.instructions.trimmed().isEmpty();
            if (const auto index = element.find("speakerIndex"); index != element.end() && index->is_number())
                turn.speakerIndex = int(std::clamp<std::int64_t>(jsonInt64(*index), INT_MIN, INT_MAX));
            turn.text = textOf(element, "text").value_or(QString());
            in.dialogueTurns.push_back(std::move(turn));
        }

    if (in.multiSpeakerEnabled) {
        if (!voiceModelSupportsMultiSpeaker(in.selectedModelId) || in.speakerRows.size() < 2)
            in.multiSpeakerEnabled = false;
        clampTurnSpeakerIndices(in);
    }
    in.script = in.multiSpeakerEnabled ? QString() : text;
}

}  // namespace

void applyHistoryEntry(VoiceStudioInputs& in, const VoiceHistoryEntry& entry)
{
    in.speakerRows.clear();
    in.dialogueTurns.clear();
    if (entry.snapshot && entry.snapshot->isObject()) {
        const OrderedJson& s = entry.snapshot->value();
        if (const auto v = s.find("v"); v != s.end() && v->is_number() && v->get<double>() == 1) {
            applySnapshot(in, s, entry.text);
            return;
        }
    }
    in.multiSpeakerEnabled = false;
    in.selectedModelId = entry.modelId;
    in.enhanceScript = entry.enhancedScript;
    if (entry.voiceName && !entry.voiceName->contains(QLatin1Char('+')))
        in.selectedVoiceName = *entry.voiceName;
    in.extraInstructions.clear();
    in.selectedProfileKey.reset();
    in.attachments.clear();
    in.script = entry.text;
}

bool VoiceHistory::load(const PreferencesStore& store)
{
    m_entries.clear();
    m_slots.clear();
    m_unreadable = 0;
    m_unparsable.reset();
    const auto stored = store.value(QString::fromLatin1(kVoiceHistoryKey));
    if (!stored || stored->isNull())
        return true;
    Json list;
    try {
        if (!stored->isString())
            throw std::runtime_error("not a text");
        list = Json::parse(stored->value().get<std::string>());
        if (!list.isArray())
            throw std::runtime_error("not a JSON array");
    } catch (const std::exception& error) {
        qCWarning(lcVoiceHistory).noquote() << "Error loading voice history:" << error.what();
        m_unparsable = *stored;
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json element = list.at(i);
        if (auto entry = entryFromJson(element)) {
            m_slots.push_back({m_entries.size(), {}});
            m_entries.push_back(std::move(*entry));
        } else {
            qCWarning(lcVoiceHistory).noquote() << "Error loading voice history: element" << i << "kept unread";
            m_slots.push_back({std::nullopt, element});
            ++m_unreadable;
        }
    }
    return true;
}

void VoiceHistory::append(VoiceHistoryEntry entry)
{
    m_slots.push_back({m_entries.size(), {}});
    m_entries.push_back(std::move(entry));
}

Json VoiceHistory::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const Slot& slot : m_slots)
        list.push_back(slot.entry ? entryToJson(m_entries[*slot.entry]).value() : slot.raw.value());
    return Json(std::move(list));
}

void VoiceHistory::save(PreferencesStore& store, qint64 nowMs)
{
    if (m_unparsable) {
        store.setValue(QStringLiteral("voice_gen_history_backup_") + QString::number(nowMs), *m_unparsable);
        m_unparsable.reset();
    }
    store.setString(QString::fromLatin1(kVoiceHistoryKey), QString::fromStdString(toJson().dump()));
}

}  // namespace selvo::ui::voice
