#pragma once

// The dense controls of the template editor's inspector, one look for all:
// font size 13, tight insets, corners of 6, a faint fill and, only while
// focused, an outline of 1.5 in the primary colour at half opacity. They show
// what they are given and report changes; they keep no document state.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace selvo::ui {

struct Theme;

// Gives `widget` (a text box or a drop-down) the editor's compact field look
// of the window's style sheet.
void applyEditorFieldLook(QWidget* widget);

// A label row (label, flexible gap, trailing control 8 in from the gap) over
// an optional body. An empty label and a missing trailing control are left
// out; the shell adds no insets of its own. Controls are taken over.
class EditorFieldShell final : public QWidget {
    Q_OBJECT
public:
    EditorFieldShell(const QString& label, QWidget* trailing = nullptr, QWidget* body = nullptr,
                     QWidget* parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    // None when the label is empty.
    [[nodiscard]] QWidget* labelView() const { return m_labelView; }
    [[nodiscard]] QWidget* trailing() const { return m_trailing; }
    [[nodiscard]] QWidget* body() const { return m_body; }

private:
    QString m_label;
    QWidget* m_labelView = nullptr;
    QWidget* m_trailing = nullptr;
    QWidget* m_body = nullptr;
};

// A dense drop-down of (value, label) items; no selected value shows an empty face.
class EditorDropdown final : public QComboBox {
    Q_OBJECT
public:
    struct Item {
        QVariant value;
        QString label;
    };
    EditorDropdown(std::vector<Item> items, std::optional<QVariant> selected,
                   std::function<void(const QVariant&)> onChanged, QWidget* parent = nullptr);

    void setSelected(const std::optional<QVariant>& value);

private:
    std::function<void(const QVariant&)> m_onChanged;
};

// A slider over [min, max] in `divisions` equal steps (none: continuous); a
// track 2 thick and no inset. Dragging reports each new value.
class EditorSlider final : public QSlider {
    Q_OBJECT
public:
    EditorSlider(double value, double min, double max, std::optional<int> divisions,
                 std::function<void(double)> onChanged, QWidget* parent = nullptr);

    [[nodiscard]] double doubleValue() const;
    [[nodiscard]] double valueAt(int position) const;
    [[nodiscard]] std::optional<int> divisions() const { return m_divisions; }
    // Where `value` stands (clamped to the bounds), without reporting.
    void setDoubleValue(double value);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The fill runs from the start side to the thumb, in the slider's direction.
    void applyLook(const QObject* themeSource);
    double m_min;
    double m_max;
    std::optional<int> m_divisions;
    std::function<void(double)> m_onChanged;
};

// A painted on/off switch with a shrink-wrapped tap target.
class EditorSwitch final : public QCheckBox {
    Q_OBJECT
public:
    EditorSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;
};

// A row on the shared fill: an 18 × 18 swatch (corners 4, hairline outline),
// a gap of 8 and the label. A tap calls `onTap`; the button changes nothing.
class EditorColorButton final : public QPushButton {
    Q_OBJECT
public:
    EditorColorButton(QColor colour, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr);

    [[nodiscard]] QColor colour() const { return m_colour; }
    void setColour(const QColor& colour, const QString& label);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

}  // namespace selvo::ui
