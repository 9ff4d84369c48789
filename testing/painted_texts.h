#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace selvo::testing {

// The texts a widget paints, in the pieces its painter hands them to the device
// (a word or a space each), joined without direction marks.
class PaintedTexts final : public QPaintDevice {
public:
    // One piece as painted: where its baseline starts on the device, and its width.
    struct Piece {
        QString text;
        QPointF at;
        double width = 0;
        QString family;
    };

    [[nodiscard]] QPaintEngine* paintEngine() const override { return &m_engine; }
    [[nodiscard]] const std::vector<Piece>& pieces() const { return m_pieces; }
    // The filled shapes drawn with the pen a text had just been drawn with, left set:
    // a chip or badge outlined in its label's colour where it meant none.
    [[nodiscard]] const std::vector<QRectF>& filledWithTextPen() const { return m_filledWithTextPen; }
    // The painted lines: pieces on one baseline that follow one another from the
    // left, joined without direction marks (a right-to-left line reads from its end).
    // Icons are left out: the icon fonts draw a ligature's name ("info") as a symbol.
    [[nodiscard]] QStringList lines() const
    {
        std::vector<Piece> sorted;
        for (const Piece& piece : m_pieces)
            if (!piece.family.startsWith(QLatin1String("Material Symbols")) && !piece.family.startsWith(QLatin1String("Phosphor")))
                sorted.push_back(piece);
        std::sort(sorted.begin(), sorted.end(), [](const Piece& a, const Piece& b) {
            return std::lround(a.at.y()) != std::lround(b.at.y()) ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
        QStringList out;
        const Piece* last = nullptr;
        for (const Piece& piece : sorted) {
            const bool follows = last && std::abs(piece.at.y() - last->at.y()) < 1 &&
                                 std::abs(piece.at.x() - (last->at.x() + last->width)) < 2;
            if (!follows)
                out << QString();
            for (const QChar c : piece.text)
                if (c.category() != QChar::Other_Format)
                    out.last() += c;
            last = &piece;
        }
        for (QString& line : out)
            line = line.trimmed();
        out.removeAll(QString());
        return out;
    }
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
        Engine(QStringList* texts, std::vector<Piece>* pieces, std::vector<QRectF>* filledWithTextPen)
            : QPaintEngine(AllFeatures), m_texts(texts), m_pieces(pieces), m_filledWithTextPen(filledWithTextPen)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyPen)
                m_textPenHeld = false;
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath& path) override { seeFilled(path.boundingRect()); }
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
        {
            if (mode != PolylineMode)
                seeFilled(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            m_textPenHeld = true;
            m_texts->append(item.text());
            const QTransform shown = painter() ? painter()->combinedTransform() : QTransform();
            m_pieces->push_back({item.text(), shown.map(at), item.width() * shown.m11(), item.font().family()});
        }
        [[nodiscard]] Type type() const override { return User; }

    private:
        void seeFilled(const QRectF& box)
        {
            if (m_textPenHeld && painter() && painter()->brush().style() != Qt::NoBrush && painter()->pen().style() != Qt::NoPen)
                m_filledWithTextPen->push_back(painter()->combinedTransform().mapRect(box));
        }
        QStringList* m_texts;
        std::vector<Piece>* m_pieces;
        std::vector<QRectF>* m_filledWithTextPen;
        bool m_textPenHeld = false;  // no pen set since the last text
    };
    QStringList m_texts;
    std::vector<Piece> m_pieces;
    std::vector<QRectF> m_filledWithTextPen;
    mutable Engine m_engine{&m_texts, &m_pieces, &m_filledWithTextPen};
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

// The lines of text `widget` paints itself, its children left out.
inline QStringList paintedLinesOf(QWidget* widget)
{
    PaintedTexts painted;
    QPainter painter(&painted);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    painter.end();
    return painted.lines();
}

// The shapes `widget` itself fills with a text's pen left set (its children left out).
inline std::vector<QRectF> filledWithTextPenOf(QWidget* widget)
{
    PaintedTexts painted;
    QPainter painter(&painted);
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    painter.end();
    return painted.filledWithTextPen();
}

}  // namespace selvo::testing
