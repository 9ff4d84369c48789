#pragma once

#include "selvo/core/change_notices.h"
#include "selvo/core/stream.h"

#include <functional>
#include <vector>

namespace selvo::ui {

// The change notices of what a screen shows, heard for as long as this lives:
// a member of its owner (declared after what its handler uses, so it goes
// first). Each turn of the event loop in which a write or a realtime event
// touched what `follow()` asked for calls the handler once, with the notices
// of that turn; the owner reads again what they name, or merges it, keeping
// what its user typed. `leave()`, the next `follow()` or the destructor end it.
class ChangeFollow final {
public:
    using Handler = std::function<void(const std::vector<ChangeNotice>& notices)>;

    ChangeFollow() = default;
    ChangeFollow(const ChangeFollow&) = delete;
    ChangeFollow& operator=(const ChangeFollow&) = delete;

    void follow(std::vector<ChangeFilter> filters, Handler handler);
    void follow(ChangeFilter filter, Handler handler) { follow(std::vector<ChangeFilter>{std::move(filter)}, std::move(handler)); }
    void leave() { m_listening.cancel(); m_filters.clear(); }

    [[nodiscard]] bool isFollowing() const { return !m_filters.empty(); }
    [[nodiscard]] const std::vector<ChangeFilter>& filters() const { return m_filters; }

private:
    std::vector<ChangeFilter> m_filters;
    StreamSubscription m_listening;
};

}  // namespace selvo::ui
