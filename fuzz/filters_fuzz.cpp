// The filter tree reader (saved and pinned filters): any document is read or
// refused with JsonReadError; a tree read writes back to one that reads equal.
#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/widgets/filters/filter_model.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const selvo::Json json = selvo::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        const auto group = selvo::ui::FilterGroup::fromJson(json);
        (void)selvo::ui::buildQuery(group);
        for (const auto& condition : group.filters)
            (void)condition.toString();
        if (!(selvo::ui::FilterGroup::fromJson(group.toJson()) == group))
            std::abort();
    } catch (const selvo::JsonReadError&) {
    }
    return 0;
}
