#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <limits>

namespace selvo::testing {

// The texts a widget paints, in the pieces its painter hands them to the device
// (a word or a space each), joined without direction marks.
class PaintedTexts final : public QPaintDevice {
public:
    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] QString joined() const
    {
        QString out;
        for (const QChar c : m_texts.join(QString()))
            if (c.category() != QChar::Other_Format)
                out += c;
        return out;
    }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(QStringList* texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_texts->append(item.text()); }
        [[nodiscard]] Type type() const override { return User; }

    private:
        QStringList* m_texts;
    };
    QStringList m_texts;
    mutable Engine m_engine{&m_texts};
};

// The texts `widget` paints now, joined.
inline QString paintedTextsOf(QWidget* widget)
{
    PaintedTexts painted;
    QPainter painter(&painted);
    widget->render(&painter);
    painter.end();
    return painted.joined();
}

}  // namespace selvo::testing
