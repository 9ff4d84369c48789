#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace selvo::ui {

class Animation;

// One language of the first-run chooser: flag, native name over English name,
// and a trailing arrow; runs its action when tapped (or on Enter / Space).
class LanguageOptionCard final : public SelvoCard {
    Q_OBJECT
public:
    LanguageOptionCard(QString flag, QString nativeName, QString englishName, std::function<void()> onTap,
                       QWidget* parent = nullptr);

    [[nodiscard]] const QString& nativeName() const { return m_nativeName; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_flag;
    QString m_nativeName;
    QString m_englishName;
};

// The slot of a card in the chooser's column: the layout places the slot, and
// the card (a sibling, so it may leave the slot while it slides) follows it,
// one card height lower and transparent at progress 0, in place at 1.
class SlideUpCard final : public QWidget {
    Q_OBJECT
public:
    explicit SlideUpCard(QWidget* card, QWidget* parent);

    void setProgress(double progress);
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QWidget* card() const { return m_card; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_card;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    double m_progress = 1;
};

// Covers a page change: the outgoing page (a picture of it) fades out over
// the page colour, then the incoming live page fades in from that colour.
// Deletes itself when done.
class FadeThroughCover final : public QWidget {
    Q_OBJECT
public:
    static constexpr milliseconds duration{350};
    // The share of the duration spent fading out.
    static constexpr double outShare = 0.3;

    FadeThroughCover(QPixmap outgoing, Clock* clock, QWidget* parent);

    [[nodiscard]] double progress() const;
    // The opacity of the outgoing picture and of the incoming page now.
    [[nodiscard]] double outgoingOpacity() const;
    [[nodiscard]] double incomingOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap m_outgoing;
    Animation* m_animation;
};

}  // namespace selvo::ui
