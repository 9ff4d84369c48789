#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/enum_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace simdjson::dom {
class element;
}

namespace selvo {

// What an AI input points at; the wire string is the attachment's "type".
enum class AttachmentKind { image, store, product, url, audio };

template <>
struct EnumTable<AttachmentKind> {
    static constexpr std::string_view typeName = "AttachmentKind";
    static constexpr std::array entries = enumEntries("image", "store", "product", "url", "audio");
};

// One input given to an AI tool next to the prompt: an image address, a store id,
// a product id, a web address or a recording's address.
struct Attachment final {
    static constexpr std::string_view typeName = "Attachment";

    AttachmentKind kind = AttachmentKind::image;
    std::string value;
    std::optional<std::string> label;  // the chip's name
    std::optional<std::string> prompt;  // an instruction about this attachment

    // None for a missing or unknown "type" (exact letter case) or a missing or empty
    // "value"; throws JsonReadError when one of the four keys is present and not text.
    [[nodiscard]] static std::optional<Attachment> fromJson(simdjson::dom::element element);
    // "type" and "value", then "label" and "prompt" only when present and not empty.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Attachment&) const = default;

    [[nodiscard]] std::string_view typeId() const { return wireString(kind); }
    // The same attachment with another label (none clears it).
    [[nodiscard]] Attachment copyWith(std::optional<std::string> newLabel) const
    {
        Attachment copy = *this;
        copy.label = std::move(newLabel);
        return copy;
    }
};

}  // namespace selvo
