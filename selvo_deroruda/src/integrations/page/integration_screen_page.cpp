#include "selvo_deroruda/src/integrations/page/integration_screen_page.h"

#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

IntegrationScreenPage::IntegrationScreenPage(QString storeId, QWidget* parent) : QWidget(parent), m_storeId(std::move(storeId))
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("integrationScreenBar"));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("integrationScreenBack"));
    m_back->setAutoRaise(true);
    m_back->setFixedSize(40, 40);
    connect(m_back, &QToolButton::clicked, this, [this] {
        Navigation* navigation = Navigation::of(this);
        if (!navigation)
            return;
        if (navigation->canPop())
            navigation->pop();
        else
            navigation->go(QStringLiteral("/stores/%1/integrations").arg(m_storeId));
    });
    row->addWidget(m_back);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("integrationScreenTitle"));
    m_title->setFont(theme.text.titleLarge.withWeight(600).font());
    row->addWidget(m_title, 1);
    column->addWidget(bar);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_loading = new QWidget(body);
    m_loading->setObjectName(QStringLiteral("integrationScreenLoading"));
    auto* loadingColumn = new QVBoxLayout(m_loading);
    auto* logo = new SelvoAnimatedLogo(m_loading);
    logo->setFixedSize(56, 56);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(logo, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("integrationScreenScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_scroll);
    column->addWidget(body, 1);
    paintBack();
}

void IntegrationScreenPage::setTitle(const QString& title, const Glyph& icon)
{
    m_title->setText(title);
    if (!icon.text.isEmpty() && !m_titleIcon) {
        m_titleIcon = new GlyphView(icon, RootScope::themeOf(this).colors.primary, 22, m_title->parentWidget());
        static_cast<QHBoxLayout*>(m_title->parentWidget()->layout())->insertWidget(1, m_titleIcon);
    }
}

void IntegrationScreenPage::setLoading(bool loading)
{
    showStackPage(m_stack, loading ? m_loading : static_cast<QWidget*>(m_scroll));
}

bool IntegrationScreenPage::isLoading() const
{
    return m_stack->currentWidget() == m_loading;
}

QWidget* IntegrationScreenPage::contentParent() const
{
    return m_scroll->viewport();
}

void IntegrationScreenPage::setContent(QWidget* content)
{
    const int position = m_scroll->verticalScrollBar()->value();
    // Retired in place first: the focus inside it goes to its like in the new content.
    retireWidget(m_scroll->widget());
    (void)m_scroll->takeWidget();
    // Sized before it goes in: the area would measure the whole content for a first size its resize replaces.
    content->resize(m_scroll->viewport()->size());
    m_scroll->setWidget(content);
    content->show();
    m_content = content;
    m_scroll->verticalScrollBar()->setValue(position);
}

std::optional<Store> IntegrationScreenPage::shownStore() const
{
    if (!m_holder)
        return std::nullopt;
    const std::optional<Store>& current = m_holder->state().store;
    if (!current || QString::fromStdString(current->id) != m_storeId)
        return std::nullopt;
    return current;
}

bool IntegrationScreenPage::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish && !m_following) {
        m_following = true;
        m_holder = ReraviriStoresBloc::of(this);
        if (m_holder)
            connect(m_holder, &ReraviriStoresBloc::stateChanged, this, [this] { follow(); });
        follow();
    }
    return handled;
}

void IntegrationScreenPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        paintBack();
}

void IntegrationScreenPage::paintBack()
{
    m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 20,
                              isRightToLeft()));
}

}  // namespace selvo::ui::integrations
