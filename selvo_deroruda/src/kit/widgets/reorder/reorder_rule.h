#pragma once

#include <algorithm>
#include <vector>

namespace selvo::ui {

// Where an item dropped at `dropPosition` (counted in the list as it was before
// the item was lifted, 0 .. count) lands: a move down lowers it by one.
[[nodiscard]] constexpr int reorderTarget(int oldIndex, int dropPosition)
{
    return oldIndex < dropPosition ? dropPosition - 1 : dropPosition;
}

template <class T>
void moveItem(std::vector<T>& items, int oldIndex, int dropPosition)
{
    if (oldIndex < 0 || oldIndex >= static_cast<int>(items.size()))
        return;
    T item = std::move(items[static_cast<std::size_t>(oldIndex)]);
    items.erase(items.begin() + oldIndex);
    const int target = std::clamp(reorderTarget(oldIndex, dropPosition), 0, static_cast<int>(items.size()));
    items.insert(items.begin() + target, std::move(item));
}

}  // namespace selvo::ui
