#include "selvo_deroruda/src/kit/widgets/back_arrow.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QEvent>
#include <QPointer>
#include <QToolButton>

namespace selvo::ui {

namespace {

// Its arrow is drawn again when the direction, the palette or the theme changes.
class BackArrow final : public QToolButton {
public:
    explicit BackArrow(QWidget* parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFixedSize(40, 40);
        setIconSize(QSize(22, 22));
        paintArrow();
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QToolButton::event(event);
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutDirectionChange || type == QEvent::PaletteChange ||
            (type == QEvent::Show && !m_followsTheme)) {
            if (!m_followsTheme)
                if (RootScope* scope = RootScope::of(this)) {
                    m_followsTheme = true;
                    connect(scope, &RootScope::themeChanged, this, [this] { paintArrow(); });
                }
            paintArrow();
        }
        return handled;
    }

private:
    void paintArrow()
    {
        setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 22,
                          layoutDirection() == Qt::RightToLeft));
    }

    bool m_followsTheme = false;
};

}  // namespace

QString locationAbove(const QString& location)
{
    QString path = location.section(QLatin1Char('?'), 0, 0);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return cut > 0 ? path.left(cut) : QStringLiteral("/");
}

QToolButton* addBackArrow(QWidget* page, QWidget* parent, const QString& name, QString up)
{
    auto* back = new BackArrow(parent);
    back->setObjectName(name);
    showTip(back, [](const i18n::Translations& texts) { return texts.app().general().back(); }, page);
    QPointer<QWidget> owner(page);
    const auto goBack = [owner, up = std::move(up)] {
        Navigation* navigation = owner ? Navigation::of(owner) : nullptr;
        if (!navigation)
            return;
        if (navigation->canPop())
            navigation->pop();
        else
            navigation->go(up.isEmpty() ? locationAbove(navigation->location()) : up);
    };
    QObject::connect(back, &QToolButton::clicked, back, goBack);
    goBackOnEscape(page, goBack);
    return back;
}

}  // namespace selvo::ui
