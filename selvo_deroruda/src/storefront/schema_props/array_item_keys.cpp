#include "selvo_deroruda/src/storefront/schema_props/array_item_keys.h"

#include <algorithm>

namespace selvo::ui {

void ArrayItemKeys::sync(std::size_t count)
{
    while (m_keys.size() < count) {
        m_keys.push_back(m_next++);
        m_expanded.push_back(true);
    }
    m_keys.resize(count);
    m_expanded.resize(count);
}

void ArrayItemKeys::add() { sync(m_keys.size() + 1); }

void ArrayItemKeys::remove(std::size_t index)
{
    if (index >= m_keys.size())
        return;
    m_keys.erase(m_keys.begin() + std::ptrdiff_t(index));
    m_expanded.erase(m_expanded.begin() + std::ptrdiff_t(index));
}

void ArrayItemKeys::move(std::size_t from, std::size_t to)
{
    if (from >= m_keys.size() || to >= m_keys.size() || from == to)
        return;
    const std::uint64_t key = m_keys[from];
    const bool open = m_expanded[from];
    remove(from);
    m_keys.insert(m_keys.begin() + std::ptrdiff_t(to), key);
    m_expanded.insert(m_expanded.begin() + std::ptrdiff_t(to), open);
}

void ArrayItemKeys::setExpanded(std::size_t index, bool expanded)
{
    if (index < m_expanded.size())
        m_expanded[index] = expanded;
}

void ArrayItemKeys::setAllExpanded(bool expanded) { std::fill(m_expanded.begin(), m_expanded.end(), expanded); }

}  // namespace selvo::ui
