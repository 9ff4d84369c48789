#include "selvo_deroruda/src/shell/router/router_error_page.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

class RouterErrorPage final : public QWidget {
public:
    RouterErrorPage(Wording message, Navigation* navigation) : m_message(std::move(message))
    {
        setObjectName(QStringLiteral("routerErrorPage"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addStretch();
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("routerErrorTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        QFont font = m_title->font();
        font.setPixelSize(22);
        font.setBold(true);
        m_title->setFont(font);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("routerErrorMessage"));
        m_text->setAlignment(Qt::AlignCenter);
        m_text->setWordWrap(true);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_home = new QPushButton(this);
        m_home->setObjectName(QStringLiteral("routerErrorHome"));
        m_home->setProperty("variant", QStringLiteral("filled"));
        QPointer<Navigation> nav(navigation);
        connect(m_home, &QPushButton::clicked, this, [nav] {
            if (nav)
                nav->go(QStringLiteral("/"));
        });
        layout->addWidget(m_title);
        layout->addSpacing(8);
        layout->addWidget(m_text);
        layout->addSpacing(16);
        layout->addWidget(m_home, 0, Qt::AlignHCenter);
        layout->addStretch();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        retranslate();
        QWidget::showEvent(event);
    }

private:
    void retranslate()
    {
        if (!RootScope::of(this))
            return;  // not in the window yet
        const auto& t = i18n::translationsOf(this);
        m_title->setText(t.g().error());
        m_text->setText(m_message.in(t));
        m_home->setText(t.app().general().retry());
    }

    Wording m_message;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_home;
};

}  // namespace

QWidget* createRouterErrorPage(Wording message, Navigation* navigation)
{
    return new RouterErrorPage(std::move(message), navigation);
}

}  // namespace selvo::ui
