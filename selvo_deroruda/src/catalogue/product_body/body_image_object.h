#pragma once

// Paints the body's image blocks inside the text edit: the picture in a
// rounded card (at least 200 high), "Image failed to load" when it cannot be
// shown, and the edit and delete buttons in the top end corner.

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QTextObjectInterface>

class QTextEdit;

namespace selvo::ui {

class BodyImageObject final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit BodyImageObject(QTextEdit* edit);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

    enum class Button { none, edit, remove };
    struct Hit final {
        Button button = Button::none;
        QString blockId;
    };
    // `point` in document coordinates.
    [[nodiscard]] Hit hitTest(QPointF point) const;
    [[nodiscard]] QRectF editButtonRect(const QString& blockId) const { return m_buttons.value(blockId).edit; }
    [[nodiscard]] QRectF removeButtonRect(const QString& blockId) const { return m_buttons.value(blockId).remove; }

private:
    struct Buttons final {
        QRectF edit;
        QRectF remove;
    };
    QTextEdit* m_edit;
    QHash<QString, Buttons> m_buttons;
};

}  // namespace selvo::ui
