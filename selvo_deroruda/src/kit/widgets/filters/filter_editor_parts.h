#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace selvo::ui {

// A dense outlined field that shows a caption and opens something on click:
// the builder's field, operation, option and date buttons.
class DropdownButton final : public QAbstractButton {
public:
    explicit DropdownButton(QWidget* parent = nullptr);
    void setGlyph(Glyph glyph);         // leading; null for none
    void setShowsArrow(bool shows);     // the trailing drop-down arrow
    void setPlaceholder(bool placeholder);  // a dimmed caption: nothing chosen yet
    [[nodiscard]] bool isPlaceholder() const { return m_placeholder; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // Keeps the caption whole (up to 200) in a layout that ignores the
    // button's size hint: a minimum width of its own, taken again after each
    // caption and font change. Call after setText.
    void keepCaptionWhole();
    // The caption as painted: the text, cut with an ellipsis where its room is short.
    [[nodiscard]] QString shownCaption() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph m_glyph;
    bool m_keepWhole = false;
    bool m_arrow = true;
    bool m_placeholder = false;
    bool m_hovered = false;
};

// A text field with a glyph drawn at its leading edge.
class GlyphLineEdit final : public QLineEdit {
public:
    GlyphLineEdit(Glyph glyph, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeText();
    Glyph m_glyph;
};

// An on/off switch.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A selectable chip with a check mark while selected.
class OptionChip final : public QAbstractButton {
    Q_OBJECT
public:
    explicit OptionChip(const QString& label, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The two-segment "AND" / "OR" switch of a group header.
class JoinSwitch final : public QWidget {
public:
    JoinSwitch(bool isAnd, std::function<void(bool isAnd)> onChosen, QWidget* parent = nullptr);
    void setJoin(bool isAnd);
    void setLabels(const QString& andLabel, const QString& orLabel);

private:
    QAbstractButton* m_and;
    QAbstractButton* m_or;
};

// The join icons: an infinity loop for "and", select-all for "or".
[[nodiscard]] Glyph joinGlyph(bool isAnd);

}  // namespace selvo::ui

class QMenu;

namespace selvo::ui {

// A menu that pops up under `anchor` in its direction and deletes itself once
// closed; `fill` adds the actions. Choosing an action closes it.
QMenu* popupMenuBelow(QWidget* anchor, const QString& objectName, const std::function<void(QMenu*)>& fill);

}  // namespace selvo::ui
