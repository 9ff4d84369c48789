#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The error box of a bulk dialog: "<order id>: <text>" for each failed row, in the
// order they failed, and lines of the whole batch; each read in the language it
// shows in, so the box follows a language switch.
class BulkErrorLines final {
public:
    // The order's line, in place of the one it had.
    void set(const std::string& orderId, Wording text);
    void remove(const std::string& orderId);
    // A line of the whole batch, with no order.
    void add(Wording text);
    void clear() { m_lines.clear(); }

    [[nodiscard]] QStringList in(const i18n::Translations& texts) const;
    [[nodiscard]] bool empty() const { return m_lines.empty(); }

private:
    struct Line final {
        std::optional<std::string> orderId;
        Wording text;
    };
    std::vector<Line> m_lines;
};

}  // namespace selvo::ui
