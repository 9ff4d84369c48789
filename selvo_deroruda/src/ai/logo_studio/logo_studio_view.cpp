#include "selvo_deroruda/src/ai/logo_studio/logo_studio_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_studio_wizard.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_texts.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::logo_studio {

namespace {

class LogoStudioView final : public QWidget {
public:
    LogoStudioView(LogoCallsRef calls, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("LogoStudioView"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("logoStudioAppBar"));
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 6, 12, 6);
        m_back = new QToolButton(bar);
        m_back->setObjectName(QStringLiteral("logoStudioBack"));
        m_back->setAutoRaise(true);
        // Opened by a link or the tools' routes, the studio has nothing below it to pop back to.
        connect(m_back, &QToolButton::clicked, this, [this] {
            Navigation* navigation = Navigation::of(this);
            if (!navigation)
                return;
            if (navigation->canPop())
                navigation->pop();
            else
                navigation->go(QStringLiteral("/stores"));
        });
        row->addWidget(m_back);
        m_title = new QLabel(bar);
        m_title->setObjectName(QStringLiteral("logoStudioTitle"));
        row->addWidget(m_title, 1);
        row->addWidget(new AppBarActions(bar));
        column->addWidget(bar);
        m_wizard = new LogoStudioWizardView(std::move(calls), this);
        column->addWidget(m_wizard, 1);
        retranslate();
    }
    LogoStudioWizardView* wizard() const { return m_wizard; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        retranslate();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
            retranslate();
    }

private:
    void retranslate()
    {
        const Theme& theme = RootScope::themeOf(this);
        m_title->setText(logoTexts(this).logoStudio());
        m_title->setFont(theme.text.titleLarge.withWeight(600).font());
        m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 22,
                                  layoutDirection() == Qt::RightToLeft));
        m_back->setToolTip(RootScope::translationsOf(this).g().back());
    }

    QToolButton* m_back;
    QLabel* m_title;
    LogoStudioWizardView* m_wizard;
};

}  // namespace

QWidget* createLogoStudioView(LogoCallsRef calls, QWidget* parent)
{
    return new LogoStudioView(std::move(calls), parent);
}

LogoStudioWizardView* logoStudioWizardOf(QWidget* page)
{
    return page ? page->findChild<LogoStudioWizardView*>() : nullptr;
}

}  // namespace selvo::ui::logo_studio
