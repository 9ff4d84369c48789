#pragma once

#include <string>
#include <vector>

namespace selvo::testing {

// One part of a multipart request as the stand-in server logs it.
struct LoggedPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string data;
};

// Splits a logged multipart body (one `--part name="..."; filename="..."; content-type="..."`
// line per part, then its bytes) into its parts, in the order sent.
inline std::vector<LoggedPart> loggedParts(const std::string& body)
{
    static const std::string marker = "\r\n--part name=\"";
    auto quoted = [&](std::size_t& at, const std::string& key) {
        const auto from = body.find(key, at) + key.size();
        const auto to = body.find('"', from);
        at = to + 1;
        return body.substr(from, to - from);
    };
    std::vector<LoggedPart> parts;
    for (auto at = body.find(marker); at != std::string::npos;) {
        std::size_t cursor = at;
        LoggedPart part;
        part.name = quoted(cursor, "name=\"");
        part.fileName = quoted(cursor, "filename=\"");
        part.contentType = quoted(cursor, "content-type=\"");
        const auto dataFrom = body.find("\r\n", cursor) + 2;
        const auto next = body.find(marker, dataFrom);
        part.data = body.substr(dataFrom, next == std::string::npos ? std::string::npos : next - dataFrom);
        parts.push_back(std::move(part));
        at = next;
    }
    return parts;
}

// The first part named `name`, or an empty part when none is.
inline LoggedPart loggedPart(const std::string& body, const std::string& name)
{
    for (auto& part : loggedParts(body))
        if (part.name == name)
            return part;
    return {};
}

inline std::vector<std::string> loggedPartNames(const std::string& body)
{
    std::vector<std::string> names;
    for (const auto& part : loggedParts(body))
        names.push_back(part.name);
    return names;
}

}  // namespace selvo::testing
