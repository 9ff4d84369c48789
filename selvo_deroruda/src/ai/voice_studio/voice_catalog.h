#pragma once

#include <QString>

#include <vector>

namespace selvo::ui::voice {

// One speech voice: the name sent to the server, its gender and the name shown
// in Arabic.
struct VoiceInfo final {
    QString name;
    bool female = false;
    QString arabicName;
};

// The 30 voices, in the order the picker lists them.
[[nodiscard]] const std::vector<VoiceInfo>& voiceCatalog();
// The voices of the picker's tab: 0 all, 1 female, 2 male, in catalogue order.
[[nodiscard]] std::vector<VoiceInfo> voicesForTab(int tab);
// The voice of that name; the first voice for a name not in the catalogue.
[[nodiscard]] const VoiceInfo& voiceInfoOrFirst(const QString& name);
// The Arabic name in Arabic, else the catalogue name (of the first voice for an
// unknown name).
[[nodiscard]] QString voiceDisplayName(const QString& name, bool arabic);
// <base>/gemini-tts-voices/<stem>.wav with the lower-case name as stem
// ("aoeda" for Aoede).
[[nodiscard]] QString voiceDemoUrl(const QString& base, const QString& name);
// The demo samples' host (a build setting; the stand-in by default).
[[nodiscard]] QString voiceDemoBaseUrl();

}  // namespace selvo::ui::voice
