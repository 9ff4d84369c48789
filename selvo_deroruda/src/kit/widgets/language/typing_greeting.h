#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace selvo::ui {

class Animation;

enum class GreetingPhase { fadeIn, typing, hold, fadeOut };

// Greetings typed out one after the other without end: each fades in (300 ms),
// is typed one UTF-16 unit per 120 ms behind a blinking cursor (530 ms on, 530
// ms off), holds for 800 ms and fades out (400 ms); after the last comes the
// first again. Time comes from the scope's clock. Nothing is drawn or measured
// while the greeting is fully transparent (it starts so): its width is the
// widest greeting's from the moment it can be seen.
class TypingGreetingWidget final : public QWidget {
    Q_OBJECT
public:
    // Without a style: the theme's small headline style.
    explicit TypingGreetingWidget(QStringList greetings, std::optional<TextStyle> style = std::nullopt,
                                  QWidget* parent = nullptr);
    ~TypingGreetingWidget() override;

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] GreetingPhase phase() const { return m_phase; }
    [[nodiscard]] int typedCount() const { return m_typed; }
    // What is drawn now: the typed part while typing, the whole greeting otherwise.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] double textOpacity() const;
    [[nodiscard]] bool cursorShown() const;
    // The cursor's rectangle and the text's, in widget coordinates.
    [[nodiscard]] QRectF cursorRect() const;
    [[nodiscard]] QRectF textRect() const;

    // The header's own entrance, applied on top of the greeting's fades.
    void setEntrance(double opacity, double scale);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] TextStyle style() const;
    [[nodiscard]] double fontSize() const;
    [[nodiscard]] QColor color() const;
    [[nodiscard]] QString current() const { return m_greetings.value(m_index); }
    [[nodiscard]] double drawnOpacity() const { return m_entranceOpacity * textOpacity(); }
    // Repaints; the first time anything can be seen, the layout takes the full width.
    void changed();
    void onFadeInCompleted();
    void startTyping();
    void tick();
    void onFadeOutCompleted();

    QStringList m_greetings;
    std::optional<TextStyle> m_style;
    Clock* m_clock;
    int m_index = 0;
    GreetingPhase m_phase = GreetingPhase::fadeIn;
    int m_typed = 0;
    std::unique_ptr<ClockTimer> m_typing;
    std::unique_ptr<ClockTimer> m_hold;
    Animation* m_cursor = nullptr;
    Animation* m_fadeIn = nullptr;
    Animation* m_fadeOut = nullptr;
    double m_entranceOpacity = 1;
    double m_entranceScale = 1;
    bool m_seen = false;  // drawn with an opacity above zero once
};

}  // namespace selvo::ui
