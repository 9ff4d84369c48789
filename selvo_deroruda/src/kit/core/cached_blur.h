#pragma once

#include <QGraphicsBlurEffect>
#include <QImage>

class QWidget;

namespace selvo::ui {

// Qt's blur, with the blurred picture kept while the widget's picture and the
// radius stay: what repaints over the widget (a field's cursor over a dialog's
// blurred backdrop, the focus walking the dialog) draws it again instead of
// blurring the whole window again. Qt draws a widget's picture anew for each
// paint (it keeps none for widgets); a picture that differs is blurred anew,
// so what loads behind still shows through.
class CachedBlurEffect final : public QGraphicsBlurEffect {
    Q_OBJECT
public:
    using QGraphicsBlurEffect::QGraphicsBlurEffect;

    // How often the picture was blurred.
    [[nodiscard]] int blurRuns() const { return m_runs; }

protected:
    void draw(QPainter* painter) override;

private:
    QImage m_source;  // the widget's picture last blurred
    QImage m_blurred;
    qreal m_radius = -1;
    bool m_halved = false;
    int m_runs = 0;
};

// Whether `widget` lies in a widget blurred by a CachedBlurEffect.
[[nodiscard]] bool isUnderCachedBlur(const QWidget* widget);

}  // namespace selvo::ui
