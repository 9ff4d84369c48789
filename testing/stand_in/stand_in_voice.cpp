// The voice-over action and the audio it points at. A script asking to be
// refused gets {"success":false,"error":"Quota reached"}; one asking to be
// slow answers after 3 s; any other gets an audioUrl on this server. The
// audio and the voice demos are short PCM16 WAV tones.
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>

namespace selvo::testing {

namespace {

void putLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// A mono 8 kHz 16-bit WAV of a soft tone.
std::string standInWav(int milliseconds, double frequency)
{
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = rate * std::uint32_t(milliseconds) / 1000;
    std::string out = "RIFF";
    putLe(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, 1, 2);
    putLe(out, rate, 4);
    putLe(out, rate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 3000.0 * std::sin(2 * 3.14159265358979 * frequency * double(i) / rate);
        putLe(out, std::uint32_t(std::int32_t(std::lround(value))) & 0xffff, 2);
    }
    return out;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string voiceOriginOf(const LoggedRequest& request)
{
    const std::string host = request.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1:3333") : host);
}

Answer wav(const std::string& bytes)
{
    Answer answer;
    answer.body = bytes;
    answer.contentType = "audio/wav";
    return answer;
}

}  // namespace

void installVoiceRoutes(StandInServer& server)
{
    static std::atomic<int> runs{0};
    server.builtinRoute("POST", "/actions/generateVoiceover", [](const LoggedRequest& request) -> std::optional<Answer> {
        using nlohmann::ordered_json;
        const ordered_json body = ordered_json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("text") || !body["text"].is_string())
            return Answer::json(422, {{"error", "text is required"}});
        const std::string text = lower(body["text"].get<std::string>());
        if (text.find("refuse") != std::string::npos)
            return Answer::json(200, {{"success", false}, {"error", "Quota reached"}});
        const int n = ++runs;
        Answer answer = Answer::json(200, {{"success", true},
                                           {"audioUrl", voiceOriginOf(request) + "/__voice/audio/" + std::to_string(n) + ".wav"},
                                           {"audioPath", "voice/" + std::to_string(n) + ".wav"},
                                           {"message", "ok"}});
        if (text.find("slow") != std::string::npos)
            answer.delay = std::chrono::milliseconds(3000);
        return answer;
    });
    server.outsideRoute("GET", "/__voice/audio/([0-9]+)\\.wav", [](const LoggedRequest& request) -> std::optional<Answer> {
        const int n = std::atoi(request.path.c_str() + std::string("/__voice/audio/").size());
        return wav(standInWav(1200, 330.0 + 20.0 * (n % 10)));
    });
    server.outsideRoute("GET", "/gemini-tts-voices/([a-z]+)\\.wav", [](const LoggedRequest& request) -> std::optional<Answer> {
        return wav(standInWav(600, 220.0 + double(request.path.size() % 7) * 30.0));
    });
}

}  // namespace selvo::testing
