#include "selvo_deroruda/src/kit/core/text_area_direction.h"

#include "selvo_deroruda/src/kit/core/app_filter.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

namespace selvo::ui {

namespace {

// On a document whose alignment the kit sets.
constexpr const char* kAligned = "selvoAligned";
// On a document whose direction the kit sets.
constexpr const char* kDirected = "selvoDirected";
// On a text area: the document whose changes it follows.
constexpr const char* kFollowed = "selvoTextAreaFollowed";

QTextDocument* documentOf(QObject* object)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        return plain->document();
    if (auto* rich = qobject_cast<QTextEdit*>(object))
        return rich->document();
    return nullptr;
}

// A plain text area's text runs in the direction of its first letter (left
// to right without one, as Qt reads it); blank, in the layout's.
Qt::LayoutDirection textDirectionOf(const QTextDocument* document, Qt::LayoutDirection layout)
{
    const QString text = document->toPlainText();
    if (text.trimmed().isEmpty())
        return layout;
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void alignFor(QWidget* field, QTextDocument* document)
{
    QTextOption option = document->defaultTextOption();
    const QTextOption before = option;
    Qt::LayoutDirection direction = field->layoutDirection();
    const bool plain = qobject_cast<QPlainTextEdit*>(field);
    if (plain) {
        // Every line of a plain text area runs in its document's direction,
        // unless the area's own code sets one.
        if (option.textDirection() == Qt::LayoutDirectionAuto || document->property(kDirected).toBool()) {
            option.setTextDirection(textDirectionOf(document, field->layoutDirection()));
            document->setProperty(kDirected, true);
        }
        direction = option.textDirection() == Qt::LayoutDirectionAuto ? field->layoutDirection() : option.textDirection();
    }
    // Qt's default alignment (the leading side) is the one taken over; an
    // area's own stays. A plain text area does not mirror it for right-to-left
    // lines; a rich one does, but not while it is empty.
    if (document->property(kAligned).toBool() || option.alignment() == Qt::AlignLeft) {
        const bool right = direction == Qt::RightToLeft && (plain || document->isEmpty());
        option.setAlignment(right ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
        document->setProperty(kAligned, true);
    }
    if (option.textDirection() != before.textDirection() || option.alignment() != before.alignment())
        document->setDefaultTextOption(option);
}

void follow(QWidget* field)
{
    QTextDocument* document = documentOf(field);
    if (!document)
        return;
    if (field->property(kFollowed).value<QObject*>() != document) {
        field->setProperty(kFollowed, QVariant::fromValue(static_cast<QObject*>(document)));
        QObject::connect(document, &QTextDocument::contentsChanged, field,
                         [field, document = QPointer<QTextDocument>(document)] {
                             if (document && documentOf(field) == document)
                                 alignFor(field, document);
                         });
    }
    alignFor(field, document);
}

}  // namespace

void installTextAreaDirection(QApplication* app)
{
    installWidgetEventHook(app, QStringLiteral("selvoTextAreaDirection"),
                           {QEvent::Polish, QEvent::Show, QEvent::LayoutDirectionChange}, &follow);
}

}  // namespace selvo::ui
