#include "selvo/core/model/text_form.h"

#include "selvo/core/model/model.h"

#include <nlohmann/json.hpp>

namespace selvo::model {

std::string idOnlyText(std::string_view typeName, const Json& record)
{
    std::string out(typeName.empty() ? std::string_view("Record") : typeName);
    out += "(id: ";
    const Json id = record.isString() ? record : record["id"];
    out += id.isString() ? id->get<std::string>() : id.dump();
    out += ')';
    return out;
}

}  // namespace selvo::model

#include <ostream>

namespace selvo::model {

std::ostream& writeText(std::ostream& stream, const std::string& text) { return stream << text; }

}  // namespace selvo::model
