// The files calls of the stand-in server over the "__files" resource
// ({id = path, path, size, lastModified, contentType} with the content as
// "base64", a demo picture of "__pictures" ("picture"), a generated square of
// one colour ("swatch": "#rrggbb", "side") or plain "text"): the folder and
// object listings (path prefix, token = offset, limit), multipart upload into
// a folder, single and bulk delete, the storage upload answering the public
// address, and the stored files themselves under /storage/<path>.
#include "testing/stand_in/logged_parts.h"
#include "testing/stand_in/stand_in_instant.h"
#include "testing/stand_in/stand_in_png.h"
#include "testing/stand_in/stand_in_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace selvo::testing {

using nlohmann::ordered_json;

namespace {

std::mutex g_filesMutex;  // listing, upload and delete read then write the resource

std::vector<unsigned char> filesBase64Decode(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> out;
    int value = 0;
    int bits = -8;
    for (const unsigned char c : text) {
        const auto index = alphabet.find(char(c));
        if (index == std::string::npos)
            continue;
        value = (value << 6) + int(index);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<unsigned char>((value >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

std::string filesBase64Encode(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = (unsigned char)bytes[i] << 16;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '='};
    }
    return out;
}

// --- a PNG of one colour with a lighter diagonal band, stored without compression ---

std::uint32_t pngCrc(const std::string& data)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char byte : data)
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, std::uint32_t v)
{
    out += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

void pngChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, std::uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, pngCrc(body));
}

std::string swatchPng(const std::string& colour, int side)
{
    const auto hex = [&](int at) { return int(std::stoul(colour.substr(std::size_t(at), 2), nullptr, 16)); };
    return standInPng(hex(1), hex(3), hex(5), side, side);
}

std::string contentOf(const StandInServer& server, const ordered_json& item)
{
    if (item.contains("base64")) {
        const auto bytes = filesBase64Decode(item.value("base64", ""));
        return {bytes.begin(), bytes.end()};
    }
    if (item.contains("picture")) {
        if (const auto picture = server.find("__pictures", item.value("picture", ""))) {
            const auto bytes = filesBase64Decode(picture->value("base64", ""));
            return {bytes.begin(), bytes.end()};
        }
        return {};
    }
    if (item.contains("swatch"))
        return swatchPng(item.value("swatch", "#888888"), item.value("side", 48));
    return item.value("text", "");
}

std::string contentTypeFor(const std::string& name)
{
    const auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (char& c : extension)
        c = char(std::tolower((unsigned char)c));
    static const std::pair<const char*, const char*> types[] = {
        {"png", "image/png"},  {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},     {"gif", "image/gif"},
        {"webp", "image/webp"}, {"pdf", "application/pdf"}, {"txt", "text/plain"}, {"webm", "video/webm"},
    };
    for (const auto& [ext, type] : types)
        if (extension == ext)
            return type;
    return "application/octet-stream";
}

ordered_json listedObject(const ordered_json& item)
{
    ordered_json object = {{"name", item.value("path", "")}, {"path", item.value("path", "")}, {"type", "file"}};
    if (item.contains("size"))
        object["size"] = item["size"];
    object["lastModified"] = item.value("lastModified", "2024-03-05T09:07:00.000Z");
    return object;
}

Answer listing(const StandInServer& server, const LoggedRequest& request)
{
    // A folder asked with a leading "/" lists what an upload into it stored (joinedPath).
    std::string prefix = request.queryValue("path");
    while (!prefix.empty() && prefix.front() == '/')
        prefix.erase(0, 1);
    const std::string token = request.queryValue("paginationToken");
    const std::string limitText = request.queryValue("limit");
    const std::size_t limit = limitText.empty() ? 50 : std::stoul(limitText);
    const std::size_t offset = token.empty() ? 0 : std::stoul(token);
    std::vector<ordered_json> matching;
    for (const auto& item : server.items("__files")) {
        const std::string path = item.value("path", "");
        if (!item.value("deleted", false) && path.rfind(prefix, 0) == 0)
            matching.push_back(item);
    }
    ordered_json objects = ordered_json::array();
    for (std::size_t i = offset; i < matching.size() && i < offset + limit; ++i)
        objects.push_back(listedObject(matching[i]));
    ordered_json answer = {{"objects", objects}};
    if (offset + limit < matching.size())
        answer["paginationToken"] = std::to_string(offset + limit);
    return Answer::json(200, answer);
}

std::string joinedPath(std::string folder, const std::string& name)
{
    while (!folder.empty() && folder.front() == '/')
        folder.erase(0, 1);
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? name : folder + "/" + name;
}

ordered_json storeUpload(StandInServer& server, const LoggedRequest& request, const std::string& defaultFolder)
{
    std::string folder = defaultFolder;
    LoggedPart file;
    for (const auto& part : loggedParts(request.body)) {
        if (part.name == "file")
            file = part;
        else if (part.name == "folder")
            folder = part.data;
    }
    const std::string path = joinedPath(folder, file.fileName.empty() ? "file" : file.fileName);
    ordered_json item = {{"id", path},
                         {"path", path},
                         {"size", file.data.size()},
                         {"lastModified", standInNowIso()},
                         {"contentType", contentTypeFor(path)},
                         {"base64", filesBase64Encode(file.data)}};
    server.put("__files", item);
    return item;
}

void markDeleted(StandInServer& server, const std::string& path)
{
    if (auto item = server.find("__files", path)) {
        (*item)["deleted"] = true;
        server.put("__files", *item);
    }
}

}  // namespace

namespace {

std::string makePng(int r, int g, int b, int width, int height)
{
    const std::size_t rowBytes = 1 + 3 * std::size_t(std::max(0, width));
    std::string raw(rowBytes * std::size_t(std::max(0, height)), '\0');
    const char plain[3] = {char(r), char(g), char(b)};
    const char light[3] = {char((r + 255) / 2), char((g + 255) / 2), char((b + 255) / 2)};
    char* at = raw.data();
    for (int y = 0; y < height; ++y) {
        *at++ = 0;  // no filter
        for (int x = 0; x < width; ++x) {
            const bool band = std::abs(x * height / std::max(1, width) - y) < height / 6;
            const char* pixel = band ? light : plain;
            *at++ = pixel[0];
            *at++ = pixel[1];
            *at++ = pixel[2];
        }
    }
    std::string zlib = {char(0x78), char(0x01)};
    zlib.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    for (std::size_t from = 0; from < raw.size() || from == 0; from += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - from);
        const bool last = from + length >= raw.size();
        zlib += char(last ? 1 : 0);
        zlib += {char(length & 0xFF), char(length >> 8), char(~length & 0xFF), char((~length >> 8) & 0xFF)};
        zlib.append(raw, from, length);
        if (last)
            break;
    }
    // Adler-32, reduced once per 5552 bytes (the most that cannot overflow).
    std::uint32_t a = 1, bsum = 0;
    for (std::size_t from = 0; from < raw.size(); from += 5552) {
        const std::size_t to = std::min(raw.size(), from + 5552);
        for (std::size_t i = from; i < to; ++i) {
            a += (unsigned char)raw[i];
            bsum += a;
        }
        a %= 65521;
        bsum %= 65521;
    }
    putBigEndian(zlib, (bsum << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header, std::uint32_t(height));
    header += {char(8), char(2), char(0), char(0), char(0)};
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", zlib);
    pngChunk(png, "IEND", {});
    return png;
}

}  // namespace

// The tests ask for the same few pictures over and over (a gallery's tiles,
// a store's images): each is made once, up to 64 MB of them.
std::string standInPng(int r, int g, int b, int width, int height)
{
    static std::mutex mutex;
    static std::map<std::array<int, 5>, std::string> made;
    static std::size_t madeBytes = 0;
    const std::array<int, 5> key = {r, g, b, width, height};
    {
        std::lock_guard lock(mutex);
        if (const auto found = made.find(key); found != made.end())
            return found->second;
    }
    std::string png = makePng(r, g, b, width, height);
    std::lock_guard lock(mutex);
    if (madeBytes + png.size() > (std::size_t(64) << 20)) {
        made.clear();
        madeBytes = 0;
    }
    if (made.emplace(key, png).second)
        madeBytes += png.size();
    return png;
}

void installFilesRoutes(StandInServer& server)
{
    StandInServer* s = &server;
    server.builtinRoute("GET", "/services/files(/objects)?", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::lock_guard lock(g_filesMutex);
        return listing(*s, request);
    });
    server.builtinRoute("POST", "/services/files", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::lock_guard lock(g_filesMutex);
        const ordered_json item = storeUpload(*s, request, "");
        return Answer::json(200, listedObject(item));
    });
    server.builtinRoute("POST", "/services/storage/upload", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::lock_guard lock(g_filesMutex);
        const ordered_json item = storeUpload(*s, request, "");
        return Answer::json(200, {{"url", s->origin() + "/storage/" + item.value("path", "")}});
    });
    server.builtinRoute("DELETE", "/services/files", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::lock_guard lock(g_filesMutex);
        markDeleted(*s, request.queryValue("path"));
        return Answer::json(200, {{"success", true}});
    });
    server.builtinRoute("DELETE", "/services/files/many", [s](const LoggedRequest& request) -> std::optional<Answer> {
        std::lock_guard lock(g_filesMutex);
        for (const auto& path : request.queryValues("paths"))
            markDeleted(*s, path);
        return Answer::json(200, {{"success", true}});
    });
    server.builtinRoute("GET", "/storage/.+", [s](const LoggedRequest& request) -> std::optional<Answer> {
        const std::string path = httplib::detail::decode_url(request.path.substr(std::string("/storage/").size()), false);
        const auto item = s->find("__files", path);
        if (!item || item->value("deleted", false))
            return std::nullopt;  // the storage host's own files (stand_in_storage.cpp), else 404
        Answer answer;
        answer.body = contentOf(*s, *item);
        answer.contentType = item->value("contentType", contentTypeFor(path));
        return answer;
    });
}

}  // namespace selvo::testing
