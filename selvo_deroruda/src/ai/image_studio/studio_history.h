#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/ai/ai_kit/image_options.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace selvo::ui {

// One image of a stored generation.
struct StudioHistoryEntry final {
    QString generatedImageUrl;
    QString id;
    QString prompt;  // never empty
    std::optional<QString> model;
    ImageAspectRatio aspectRatio = ImageAspectRatio::square;
    ImageResolution resolution = ImageResolution::high;
    std::vector<FileObject> refs;
    std::map<QString, QString> referenceImageLabels;
};

// The studio's flat history of the images it has met, for the life of the
// screen, with the pointer at the image on screen. Free of widgets.
class StudioHistory final {
public:
    // Appends the image records of a generation's list not seen before (by id),
    // in order; true when any was appended. A blank prompt reads `blankPrompt`.
    bool merge(const Json& images, const QString& blankPrompt);
    // Points at the record's last image: its entry by id, else the last entry
    // with its address. True when the pointer moved.
    bool pointToLatest(const Json& record);
    void setPointer(int index) { m_pointer = index; }

    [[nodiscard]] bool canUndo() const { return m_pointer > 0 && m_pointer < int(m_entries.size()); }
    // Steps back one image; the entry to restore, or none when undo is not possible.
    std::optional<StudioHistoryEntry> undo();

    [[nodiscard]] const std::vector<StudioHistoryEntry>& entries() const { return m_entries; }
    [[nodiscard]] int pointer() const { return m_pointer; }

    // The entry's references as image attachments at their public addresses,
    // labelled from the entry's labels by that address.
    [[nodiscard]] static std::vector<Attachment> refsToAttachments(const StudioHistoryEntry& entry);

private:
    std::vector<StudioHistoryEntry> m_entries;
    std::set<QString> m_seen;
    int m_pointer = -1;
};

// A generation id from the studio's route may be opened: one non-empty path
// segment other than "." and "..", with no "/" in it.
[[nodiscard]] bool isOpenableGenerationId(const QString& id);

}  // namespace selvo::ui
