#include "selvo/core/model/both_changed.h"

namespace selvo::model {

std::string entryFieldKey(std::string_view list, std::string_view id, std::string_view field)
{
    std::string key(list);
    key += '/';
    for (const char c : id) {
        if (c == '~')
            key += "~0";
        else if (c == '/')
            key += "~1";
        else
            key += c;
    }
    if (!field.empty()) {
        key += '/';
        key += field;
    }
    return key;
}

std::optional<EntryField> entryFieldOf(std::string_view key)
{
    const std::size_t listEnd = key.find('/');
    if (listEnd == std::string_view::npos)
        return std::nullopt;
    const std::size_t idEnd = key.find('/', listEnd + 1);
    const std::string_view escaped = key.substr(listEnd + 1, idEnd == std::string_view::npos ? idEnd : idEnd - listEnd - 1);
    EntryField entry{.list = std::string(key.substr(0, listEnd)), .id = {}, .field = {}};
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '~' && i + 1 < escaped.size()) {
            entry.id += escaped[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            entry.id += escaped[i];
        }
    }
    if (idEnd != std::string_view::npos)
        entry.field = std::string(key.substr(idEnd + 1));
    return entry;
}

}  // namespace selvo::model
