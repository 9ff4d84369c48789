#include "selvo_deroruda/src/tools/import/previous_next_wizard.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/tools/import/import_core.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPushButton>

namespace selvo::ui::import {

PreviousNextImportPage::PreviousNextImportPage(ImportProvider* provider, QWidget* parent)
    : ImportWizardFrame({}, parent), m_provider(provider)
{
    provider->setParent(this);
    const auto& t = RootScope::translationsOf(parent).app().general().import().navigation();
    m_previous = importButton(t.previous(), icons::rounded("arrow_back", true), false);
    m_previous->setObjectName(QStringLiteral("wizardPrevious"));
    m_next = importButton(t.next(), icons::rounded("arrow_forward", true), true);
    m_next->setObjectName(QStringLiteral("wizardNext"));
    actionBar()->addLeading(m_previous);
    setPrimaryButtons({m_next});
    connect(m_previous, &QPushButton::clicked, this, &PreviousNextImportPage::previousStep);
    connect(m_next, &QPushButton::clicked, this, &PreviousNextImportPage::nextStep);
    connect(m_provider, &ImportProvider::changed, this, [this] { refresh(); });
    askBeforeLeavingWork(m_provider);
}

void PreviousNextImportPage::start(PreviousNextFlow flow)
{
    m_flow = std::move(flow);
    setTitle(m_flow.title());
    setStep(0);
}

void PreviousNextImportPage::nextStep()
{
    if (m_step < 2)
        setStep(m_step + 1);
}

void PreviousNextImportPage::previousStep()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void PreviousNextImportPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_flow.title) {
        const auto& t = RootScope::translationsOf(this).app().general().import().navigation();
        setTitle(m_flow.title());
        m_previous->setText(t.previous());
        m_next->setText(t.next());
    }
}

void PreviousNextImportPage::setStep(int step)
{
    m_step = step;
    QWidget* shown = m_flow.makeStep(step);
    showStep(shown);
    // Next goes on the last step: the focus it held goes to the step's own main action.
    QAbstractButton* main = nullptr;
    if (shown)
        for (auto* button : shown->findChildren<QAbstractButton*>())
            if (isMainAction(button))
                main = button;
    setFocusSuccessor(m_next, main);
    refresh();
}

void PreviousNextImportPage::refresh()
{
    if (!m_flow.title)
        return;
    if (QWidget* shown = stepWidget())
        m_flow.refreshStep(shown);
    const bool fetched = m_flow.fetchedCount() > 0;
    actionBar()->setVisible(m_step > 0 || fetched);
    actionBar()->setLeading(m_step > 0 ? m_previous : nullptr);
    m_next->setVisible(m_step < 2 && fetched);
    m_next->setEnabled(m_flow.selectedCount() > 0);
}

}  // namespace selvo::ui::import
