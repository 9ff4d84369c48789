#pragma once

// Checks of what a dialog shows: the warnings printed meanwhile, its texts,
// the windows it opened.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <string>

namespace selvo::testing {

// The warnings Qt and the application print while it lives (the offscreen
// platform's own left out).
class WarningLines final {
public:
    WarningLines()
    {
        lines().clear();
        previous() = qInstallMessageHandler(&WarningLines::record);
    }
    ~WarningLines() { qInstallMessageHandler(previous()); }
    WarningLines(const WarningLines&) = delete;
    WarningLines& operator=(const WarningLines&) = delete;

    [[nodiscard]] static QStringList& lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QStringLiteral("This plugin does not support")))
            lines() << QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ") + message;
        if (previous())
            previous()(type, context, message);
    }
};

// The texts shown under `root` in Latin letters: labels, buttons and their
// tips, placeholders (numbers and texts in Arabic script left out). A text a
// dialog shows alike in English, French and Arabic windows is English left in.
[[nodiscard]] inline QSet<QString> latinTextsOf(const QWidget* root)
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{3,}"));
    static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    QSet<QString> texts;
    const auto take = [&](const QString& text) {
        if (latin.match(text).hasMatch() && !arabic.match(text).hasMatch())
            texts << text;
    };
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            take(label->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(root)) {
            take(button->text());
            take(button->toolTip());
        }
    for (const QLineEdit* line : root->findChildren<QLineEdit*>())
        if (line->isVisibleTo(root))
            take(line->placeholderText());
    return texts;
}

// The texts of a set, one line, for a failure's message.
[[nodiscard]] inline std::string joined(const QSet<QString>& texts)
{
    QStringList list = texts.values();
    list.sort();
    return list.join(QStringLiteral(" | ")).toStdString();
}

// The widgets shown as windows of their own while it lives, other than
// `window`: a widget shown before it has a parent opens as a window, if only
// for a moment, and takes the activation (and the keys) from the window.
class WindowsShown final : public QObject {
public:
    explicit WindowsShown(const QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~WindowsShown() override { qApp->removeEventFilter(this); }

    // Their object names, else their class names.
    [[nodiscard]] QStringList names() const { return m_names; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(watched);
            if (widget->isWindow() && widget != m_window)
                m_names << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                           : widget->objectName());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<const QWidget> m_window;
    QStringList m_names;
};

}  // namespace selvo::testing
