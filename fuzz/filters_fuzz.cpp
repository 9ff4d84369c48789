// The filter tree reader (saved and pinned filters): any document is read or
// refused with JsonReadError; what a tree writes reads back to the same tree.
#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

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
        // A list operation ignores a `value` read beside its `values`, so the
        // written form, not the first read, is what must come back.
        const selvo::Json written = group.toJson();
        if (!(selvo::ui::FilterGroup::fromJson(written).toJson() == written))
            std::abort();
    } catch (const selvo::JsonReadError&) {
    }
    return 0;
}
