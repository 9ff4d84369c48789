#pragma once

#include "selvo/core/list_response.h"

#include <string>
#include <vector>

namespace selvo::ui {

// The items of every page in page order.
template <typename M>
[[nodiscard]] std::vector<M> concatPages(const std::vector<ListResponse<M>>& pages)
{
    std::vector<M> all;
    for (const auto& page : pages)
        all.insert(all.end(), page.data.begin(), page.data.end());
    return all;
}

// "[ListResponse(data: [<item>, ...]), ...]" with each item's text form.
template <typename M>
[[nodiscard]] std::string pagesText(const std::vector<ListResponse<M>>& pages)
{
    std::string text = "[";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        text += p ? ", ListResponse(data: [" : "ListResponse(data: [";
        for (std::size_t i = 0; i < pages[p].data.size(); ++i)
            text += (i ? ", " : "") + pages[p].data[i].toString();
        text += "])";
    }
    return text + "]";
}

}  // namespace selvo::ui
