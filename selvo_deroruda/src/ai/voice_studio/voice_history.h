#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_composition.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {
class PreferencesStore;
}

namespace selvo::ui::voice {

inline constexpr const char* kVoiceHistoryKey = "voice_gen_history";

// One stored voice-over.
struct VoiceHistoryEntry final {
    QString audioUrl;
    QString text;
    std::optional<QString> modelId;
    std::optional<QString> voiceName;
    bool enhancedScript = false;
    QDateTime createdAt;
    std::optional<Json> snapshot;
    bool operator==(const VoiceHistoryEntry&) const = default;
};

// The trimmed text; "Voice" when empty; 50 UTF-16 units and "..." past 50.
[[nodiscard]] QString shortLabel(const QString& text);

// ISO-8601 local without zone: milliseconds, and microseconds when given.
[[nodiscard]] QString isoLocal(const QDateTime& moment, int microseconds = 0);

[[nodiscard]] Json entryToJson(const VoiceHistoryEntry& entry);
// None when a required key is missing or a value has another type.
[[nodiscard]] std::optional<VoiceHistoryEntry> entryFromJson(const Json& element);

[[nodiscard]] Json captureSnapshot(const VoiceStudioInputs& inputs);
// Restores an entry into the studio's inputs (its snapshot when of version 1).
void applyHistoryEntry(VoiceStudioInputs& inputs, const VoiceHistoryEntry& entry);

// The stored list, oldest first. Elements that cannot be read stay in their
// place (not listed) and are written back as they were.
class VoiceHistory final {
public:
    [[nodiscard]] const std::vector<VoiceHistoryEntry>& entries() const { return m_entries; }
    [[nodiscard]] int unreadableCount() const { return m_unreadable; }
    // The stored text when it could not be read as a JSON array; kept until the
    // next save backs it up.
    [[nodiscard]] const std::optional<Json>& unparsable() const { return m_unparsable; }

    // Reads the preference; false (logged) when the stored text is not a JSON array.
    bool load(const PreferencesStore& store);
    void append(VoiceHistoryEntry entry);
    // Writes the list; an unparsable earlier text is first copied to
    // "voice_gen_history_backup_<ms>". Throws what the store throws.
    void save(PreferencesStore& store, qint64 nowMs);
    [[nodiscard]] Json toJson() const;

private:
    struct Slot {
        std::optional<std::size_t> entry;  // index into m_entries
        Json raw;                          // an unreadable element, as stored
    };
    std::vector<VoiceHistoryEntry> m_entries;
    std::vector<Slot> m_slots;
    int m_unreadable = 0;
    std::optional<Json> m_unparsable;
};

}  // namespace selvo::ui::voice
