#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace selvo::ui {

// Keys and expand flags of the items of a list-of-objects field: a stable
// identity per item across moves, and whether its editor is open.
class ArrayItemKeys final {
public:
    explicit ArrayItemKeys(std::size_t count = 0) { sync(count); }

    // A list of another length from outside: grown with new keys, open, or cut.
    void sync(std::size_t count);
    void add();
    void remove(std::size_t index);
    void move(std::size_t from, std::size_t to);
    void setExpanded(std::size_t index, bool expanded);
    void setAllExpanded(bool expanded);

    [[nodiscard]] const std::vector<std::uint64_t>& keys() const { return m_keys; }
    [[nodiscard]] const std::vector<bool>& expanded() const { return m_expanded; }
    [[nodiscard]] std::size_t size() const { return m_keys.size(); }

private:
    std::vector<std::uint64_t> m_keys;
    std::vector<bool> m_expanded;
    std::uint64_t m_next = 1;
};

}  // namespace selvo::ui
