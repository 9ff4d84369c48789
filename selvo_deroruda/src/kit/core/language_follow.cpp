#include "selvo_deroruda/src/kit/core/language_follow.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <utility>

namespace selvo::ui {

namespace {

class LanguageFollow final : public QObject {
public:
    LanguageFollow(QWidget* widget, std::function<void()> show) : QObject(widget), m_show(std::move(show))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            m_show();
        return false;
    }

private:
    std::function<void()> m_show;
};

// The message a label shows, read again on a language change.
class CheckMessage final : public QObject {
public:
    explicit CheckMessage(QLabel* label) : QObject(label), m_label(label)
    {
        setObjectName(QStringLiteral("checkMessage"));
        label->installEventFilter(this);
    }
    void show(std::optional<Wording> message, const QWidget* textsFrom)
    {
        m_message = std::move(message);
        readIn(RootScope::translationsOf(textsFrom ? textsFrom : m_label));
        m_label->setVisible(m_message.has_value());
    }
    // A switch reads the message again; whether it shows stays the form's to say.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            readIn(RootScope::translationsOf(m_label));
        return false;
    }

private:
    void readIn(const i18n::Translations& texts) { m_label->setText(m_message ? m_message->in(texts) : QString()); }

    QLabel* m_label;
    std::optional<Wording> m_message;
};

}  // namespace

void onLanguageChange(QWidget* widget, std::function<void()> show)
{
    new LanguageFollow(widget, std::move(show));
}

void showInLanguage(QWidget* widget, const QWidget* textsFrom, std::function<void(const i18n::Translations&)> show)
{
    show(RootScope::translationsOf(textsFrom ? textsFrom : widget));
    onLanguageChange(widget, [widget, show = std::move(show)] { show(RootScope::translationsOf(widget)); });
}

void layOutInDirectionOf(QWidget* widget, const QWidget* context)
{
    widget->setLayoutDirection(context->layoutDirection());
    // Set, the direction would stay the one it was built in; unset, it is taken
    // from the parent when placed and from the application on a switch.
    widget->setAttribute(Qt::WA_SetLayoutDirection, false);
}

void showWording(QLabel* label, Wording text, const QWidget* textsFrom)
{
    showInLanguage(label, textsFrom, [label, text = std::move(text)](const i18n::Translations& t) { label->setText(text.in(t)); });
}

void showTip(QWidget* widget, Wording tip, const QWidget* textsFrom)
{
    showInLanguage(widget, textsFrom, [widget, tip = std::move(tip)](const i18n::Translations& t) { widget->setToolTip(tip.in(t)); });
}

void showCheckMessage(QLabel* label, std::optional<Wording> message, const QWidget* textsFrom)
{
    auto* follow = static_cast<CheckMessage*>(
        label->findChild<QObject*>(QStringLiteral("checkMessage"), Qt::FindDirectChildrenOnly));
    if (!follow)
        follow = new CheckMessage(label);
    follow->show(std::move(message), textsFrom);
}

void showWording(QAbstractButton* button, Wording text, const QWidget* textsFrom)
{
    showInLanguage(button, textsFrom,
                   [button, text = std::move(text)](const i18n::Translations& t) { button->setText(text.in(t)); });
}

}  // namespace selvo::ui
