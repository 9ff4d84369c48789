#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// A text shown in the interface language: a fixed one, or one read from the
// texts, so a view can read it again when the language changes.
class Wording final {
public:
    Wording() = default;
    Wording(QString text) : m_fixed(std::move(text)) {}  // NOLINT(google-explicit-constructor)
    template <typename Read,
              std::enable_if_t<std::is_invocable_r_v<QString, const Read&, const i18n::Translations&>, int> = 0>
    Wording(Read read) : m_read(std::move(read))  // NOLINT(google-explicit-constructor)
    {
    }

    [[nodiscard]] QString in(const i18n::Translations& texts) const { return m_read ? m_read(texts) : m_fixed; }
    // A fixed empty text; a text read from the texts never counts as empty.
    [[nodiscard]] bool isEmpty() const { return !m_read && m_fixed.isEmpty(); }

private:
    QString m_fixed;
    std::function<QString(const i18n::Translations&)> m_read;
};

}  // namespace selvo::ui
