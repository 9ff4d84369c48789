#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

enum class ProductStatus { draft, published, archived, unlisted };

enum class ProductType { physical, digital, service };

// How a variant level shows its options.
enum class ProductVariantView { list, chips, dropdown };

// What an option's value holds: a colour, a picture or plain text.
enum class VariantOptionType { color, image, text };

template <>
struct EnumTable<ProductStatus> {
    static constexpr std::string_view typeName = "ProductStatus";
    static constexpr std::array entries = enumEntries("draft", "published", "archived", "unlisted");
};

template <>
struct EnumTable<ProductType> {
    static constexpr std::string_view typeName = "ProductType";
    static constexpr std::array entries = enumEntries("physical", "digital", "service");
};

template <>
struct EnumTable<ProductVariantView> {
    static constexpr std::string_view typeName = "ProductVariantView";
    static constexpr std::array entries = enumEntries("list", "chips", "dropdown");
};

template <>
struct EnumTable<VariantOptionType> {
    static constexpr std::string_view typeName = "VariantOptionType";
    static constexpr std::array entries = enumEntries("color", "image", "text");
};

}  // namespace selvo
