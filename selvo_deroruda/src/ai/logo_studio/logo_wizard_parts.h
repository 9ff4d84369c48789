#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QColor>
#include <QCoroTask>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace selvo::ui {
class Animation;
class Route;
}

namespace selvo::ui::logo_studio {

// A style card, 1.4 times as wide as high; the chosen one has a 2 px primary
// border and a bolder label.
class LogoStylePickCard final : public QWidget {
    Q_OBJECT
public:
    LogoStylePickCard(QString label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return int(width / 1.4); }
    [[nodiscard]] QSize sizeHint() const override { return {168, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_label;
    bool m_selected;
    std::function<void()> m_onTap;
};

// The step's 48 px circle: a diagonal wash of its accent and its icon.
class LogoStudioStepIcon final : public QWidget {
    Q_OBJECT
public:
    explicit LogoStudioStepIcon(QWidget* parent = nullptr);
    void setStep(Glyph glyph, QColor accent);
    [[nodiscard]] QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    QColor m_accent;
};

// One bar per step: done and current in the primary colour, the current
// one taller.
class LogoStepProgress final : public QWidget {
    Q_OBJECT
public:
    explicit LogoStepProgress(QWidget* parent = nullptr);
    // Moves to `current` over 300 ms on the scope's clock.
    void setProgress(int current, int count);
    [[nodiscard]] QSize sizeHint() const override { return {240, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_from = 0;
    int m_current = 0;
    int m_count = 5;
    Animation* m_move = nullptr;
};

// A picture of the page that was shown, faded out (and slid by `slide` × 40 px
// towards the reading start, mirrored right to left) over `duration` above
// the page that replaced it; it takes no input and deletes itself.
class PageVeil final : public QWidget {
    Q_OBJECT
public:
    PageVeil(QWidget* over, QPixmap picture, int slide, std::chrono::milliseconds duration);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    int m_slide;
    Animation* m_run;
};

// The pulsing card shown while a logo is drawn: a spinner and the label,
// a sparkle under them; border, glow and sparkle follow one 0..1..0 cycle of
// `period` each way on the scope's clock, from creation until destruction.
class LogoGeneratingPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit LogoGeneratingPlaceholder(QString label, std::chrono::milliseconds period = std::chrono::milliseconds(1200),
                                       QWidget* parent = nullptr);
    // A new label keeps the running cycle.
    void setLabel(const QString& label);
    [[nodiscard]] QString label() const;
    [[nodiscard]] double pulse() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_label;
    Animation* m_pulse = nullptr;
    std::chrono::milliseconds m_period;
};

// A brand colour: swatch, label, the colour as AARRGGBB and an edit button.
// A tap, or Space or Enter on it (when enabled, a Tab stop), opens the colour
// picker; the edit button (always) opens the hex dialog, which applies six or
// eight hex characters.
class LogoBrandColorChip final : public QWidget {
    Q_OBJECT
public:
    // The texts as Wordings: the hex dialog open over a language switch reads them again.
    struct Options {
        Wording label;
        QRgb color = 0xFFFF0000u;
        std::function<void(QRgb)> onChanged;
        Wording hexHint;
        Wording hexTooltip;
        Wording cancelLabel;
        Wording applyLabel;
        bool enabled = true;
    };
    explicit LogoBrandColorChip(Options options, QWidget* parent = nullptr);

    QCoro::Task<> pickColor();
    // Opens the hex dialog; its route while it is open.
    Route* showHexEditDialog();
    [[nodiscard]] QToolButton* editButton() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options m_options;
    QLabel* m_label;
    QLabel* m_hex;
    QToolButton* m_edit;
};

}  // namespace selvo::ui::logo_studio
