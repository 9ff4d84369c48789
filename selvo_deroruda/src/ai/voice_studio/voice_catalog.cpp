#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"

#ifndef SELVO_VOICE_DEMO_BASE_URL
#define SELVO_VOICE_DEMO_BASE_URL "http://127.0.0.1:3333"
#endif

namespace selvo::ui::voice {

const std::vector<VoiceInfo>& voiceCatalog()
{
    static const std::vector<VoiceInfo> voices = [] {
        struct Row {
            const char* name;
            bool female;
            const char* arabic;
        };
        static constexpr Row rows[] = {
            {"Achernar", true, "أحلام"},      {"Achird", false, "أشرف"},        {"Algenib", false, "علي"},
            {"Algieba", false, "عبد الله"},    {"Alnilam", false, "نور الدين"},  {"Aoede", true, "عائشة"},
            {"Autonoe", true, "أمينة"},        {"Callirrhoe", true, "خديجة"},    {"Charon", false, "شريف"},
            {"Despina", true, "دعاء"},         {"Enceladus", false, "أنس"},      {"Erinome", true, "لينا"},
            {"Fenrir", false, "فارس"},         {"Gacrux", true, "جمانة"},        {"Iapetus", false, "يوسف"},
            {"Kore", true, "كريمة"},           {"Laomedeia", true, "ليلى"},      {"Leda", true, "ليلى"},
            {"Orus", false, "عمر"},            {"Pulcherrima", true, "جميلة"},   {"Puck", false, "بكر"},
            {"Rasalgethi", false, "راشد"},     {"Sadachbia", false, "سعد"},      {"Sadaltager", false, "سامي"},
            {"Schedar", false, "شهاب"},        {"Sulafat", true, "سلمى"},        {"Umbriel", false, "عبد الرحمن"},
            {"Vindemiatrix", true, "وفاء"},    {"Zephyr", true, "زينب"},         {"Zubenelgenubi", false, "زياد"},
        };
        std::vector<VoiceInfo> out;
        for (const Row& row : rows)
            out.push_back({QString::fromUtf8(row.name), row.female, QString::fromUtf8(row.arabic)});
        return out;
    }();
    return voices;
}

std::vector<VoiceInfo> voicesForTab(int tab)
{
    std::vector<VoiceInfo> out;
    for (const VoiceInfo& voice : voiceCatalog())
        if (tab == 0 || (tab == 1) == voice.female)
            out.push_back(voice);
    return out;
}

const VoiceInfo& voiceInfoOrFirst(const QString& name)
{
    const auto& voices = voiceCatalog();
    for (const VoiceInfo& voice : voices)
        if (voice.name == name)
            return voice;
    return voices.front();
}

QString voiceDisplayName(const QString& name, bool arabic)
{
    const VoiceInfo& voice = voiceInfoOrFirst(name);
    return arabic && !voice.arabicName.isEmpty() ? voice.arabicName : voice.name;
}

QString voiceDemoUrl(const QString& base, const QString& name)
{
    const QString stem = name == QLatin1String("Aoede") ? QStringLiteral("aoeda") : name.toLower();
    return base + QStringLiteral("/gemini-tts-voices/") + stem + QStringLiteral(".wav");
}

QString voiceDemoBaseUrl()
{
    return QStringLiteral(SELVO_VOICE_DEMO_BASE_URL);
}

}  // namespace selvo::ui::voice
