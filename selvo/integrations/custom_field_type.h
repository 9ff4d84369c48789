#pragma once

#include "selvo/core/model/enum_table.h"

#include <array>
#include <string_view>

namespace selvo {

// The kind of value a custom order field takes.
enum class CustomFieldType { text, phone, email, image, file, date, time, datetime, timerange, daterange, datetimerange };

template <>
struct EnumTable<CustomFieldType> {
    static constexpr std::string_view typeName = "CustomFieldType";
    static constexpr std::array entries = enumEntries("text", "phone", "email", "image", "file", "date", "time",
                                                      "datetime", "timerange", "daterange", "datetimerange");
};

}  // namespace selvo
