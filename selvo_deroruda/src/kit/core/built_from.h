#pragma once

#include <QRgb>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace selvo::ui {

// What a view's texts and colours are read from: its language's tables and
// its theme (seed, brightness, font family).
struct ViewLook final {
    const void* texts = nullptr;
    QRgb seed = 0;
    bool dark = false;
    QString family;
    bool operator==(const ViewLook&) const = default;
};
[[nodiscard]] ViewLook viewLookOf(const QWidget* view);

// What a view last built its widgets from. A render that would build the same
// widgets again (a live update or a read again that changed nothing shown)
// leaves them standing: the focus, a caret and the scroll stay where the
// merchant has them. A language or theme switch builds anew.
template <typename Shown>
class BuiltFrom final {
public:
    // Whether `shown`, in `view`'s language and theme, differs from what the
    // widgets stand for; noted as built from when it does.
    [[nodiscard]] bool changesTo(const QWidget* view, Shown shown)
    {
        ViewLook look = viewLookOf(view);
        if (m_built && m_built->first == look && m_built->second == shown)
            return false;
        m_built.emplace(std::move(look), std::move(shown));
        return true;
    }
    // The widgets went some other way: the next render builds them.
    void forget() { m_built.reset(); }

private:
    std::optional<std::pair<ViewLook, Shown>> m_built;
};

// Where the merchant is in widgets about to be built anew from the same
// records (a read again, a further page, a language switch): the scroll of
// each scroll area and the current and selected rows of each item view, named
// by their place in the tree. Put back on the widgets built in their place, a
// row kept only while the new view has it; the focus follows its control of
// the same name by itself (the kit's hand-over).
class KeptPlace final {
public:
    [[nodiscard]] static KeptPlace of(const QWidget* built);
    // Now and once the new widgets are laid out (their ranges known).
    void putBackOn(QWidget* built) const;

private:
    struct Scroll {
        QString place;
        int x = 0;
        int y = 0;
    };
    struct Rows {
        QString place;
        int current = -1;
        std::vector<int> selected;
    };
    void apply(QWidget* built) const;
    std::vector<Scroll> m_scrolls;
    std::vector<Rows> m_rows;
};

}  // namespace selvo::ui
