#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// A menu open from one of a bar's chips while the bar makes its chips anew
// (their texts in another language): the chip of the same name opens it
// again, its entry current before (a pop-up menu's active entry, the control
// of an overlay menu's panel that had the focus) current again.
class OpenChipMenu final {
public:
    // The menu open now from one of `chips`: a pop-up menu hung from the chip
    // or from a control inside it, or the chip's kit menu; none when no chip
    // has one open.
    [[nodiscard]] static std::optional<OpenChipMenu> of(const QList<QWidget*>& chips);

    // Closes the menu found, without choosing an entry.
    void close() const;
    // Opens it again from the chip of the same name among `chips`.
    void reopenIn(const QList<QWidget*>& chips) const;

    [[nodiscard]] const QString& chip() const { return m_chip; }

private:
    QString m_chip;    // the chip's object name
    QString m_opener;  // the object name of the control inside the chip it hangs from; empty: the chip
    int m_menu = -1;   // a kit menu: its place among the chip's; -1: a pop-up menu
    int m_entry = -1;  // the current entry's place; -1: none
};

}  // namespace selvo::ui
