#pragma once

#include "selvo/core/errors.h"

#include <string>

namespace selvo {

// A tagged union whose "type" names no variant. what() is the message:
// `Invalid union type "express"!` ("null" when the key is absent or null).
class JsonUnionError final : public JsonReadError {
public:
    JsonUnionError(std::string unionName, std::string value)
        : JsonReadError("Invalid union type \"" + value + "\"!"), m_unionName(std::move(unionName)),
          m_value(std::move(value))
    {
    }

    [[nodiscard]] std::string key() const { return "type"; }
    [[nodiscard]] const std::string& unionName() const { return m_unionName; }
    [[nodiscard]] const std::string& value() const { return m_value; }

private:
    std::string m_unionName;
    std::string m_value;
};

}  // namespace selvo
