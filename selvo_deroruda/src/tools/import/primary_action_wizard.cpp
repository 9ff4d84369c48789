#include "selvo_deroruda/src/tools/import/primary_action_wizard.h"
#include "selvo_deroruda/src/tools/import/store_url_step.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/wizard_runs.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>

namespace selvo::ui::import {

PrimaryActionImportPage::PrimaryActionImportPage(QString storeId, ImportProvider* provider, QWidget* parent)
    : ImportWizardFrame({}, parent), m_storeId(std::move(storeId)), m_provider(provider)
{
    provider->setParent(this);
    const auto& t = RootScope::translationsOf(parent).app().general();
    m_selectButtons = new QWidget;
    m_selectButtons->setObjectName(QStringLiteral("selectionButtons"));
    auto* selectRow = new QHBoxLayout(m_selectButtons);
    selectRow->setContentsMargins(0, 0, 0, 0);
    m_selectAll = importButton(t.import().selectAll(), icons::rounded("select_all"), false, m_selectButtons);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_deselectAll = importButton(t.import().deselectAll(), icons::rounded("deselect"), false, m_selectButtons);
    m_deselectAll->setObjectName(QStringLiteral("deselectAll"));
    selectRow->addWidget(m_selectAll);
    selectRow->addWidget(m_deselectAll);
    selectRow->addStretch();
    m_back = importButton(t.back(), icons::rounded("arrow_back", true), false);
    m_back->setObjectName(QStringLiteral("wizardBack"));
    actionBar()->addLeading(m_selectButtons);
    actionBar()->addLeading(m_back);

    m_check = new BusyButton(t.import().checkStore(), icons::rounded("check"));
    m_check->setObjectName(QStringLiteral("checkStore"));
    m_check->setProperty("variant", QStringLiteral("filled"));
    m_confirm = importButton({}, icons::rounded("check"), true);
    m_confirm->setObjectName(QStringLiteral("confirmSelection"));
    m_view = importButton(t.import().viewProducts(), icons::rounded("inventory_2"), true);
    m_view->setObjectName(QStringLiteral("viewProducts"));
    setPrimaryButtons({m_check, m_confirm, m_view});

    connect(m_selectAll, &QPushButton::clicked, this, [this] { m_flow.selectAll(); });
    connect(m_deselectAll, &QPushButton::clicked, m_provider, &ImportProvider::deselectAllProducts);
    connect(m_back, &QPushButton::clicked, this, [this] { setStep(m_step - 1); });
    connect(m_check, &QPushButton::clicked, this, [this] { checkStore(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirmAndImport(); });
    connect(m_view, &QPushButton::clicked, this, [this] {
        if (Navigation* navigation = Navigation::of(this))
            navigation->go(QStringLiteral("/stores/%1/products").arg(m_storeId));
    });
    connect(m_provider, &ImportProvider::changed, this, [this] { refresh(); });
    new WindowResizeWatch(this, [this] { refreshBar(); });
    askBeforeLeavingWork(m_provider);
}

void PrimaryActionImportPage::start(PrimaryActionFlow flow)
{
    m_flow = std::move(flow);
    setTitle(m_flow.title());
    setStep(0);
}

void PrimaryActionImportPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_flow.title)
        retranslate();
}

void PrimaryActionImportPage::retranslate()
{
    const auto& t = RootScope::translationsOf(this).app().general();
    setTitle(m_flow.title());
    m_selectAll->setText(t.import().selectAll());
    m_deselectAll->setText(t.import().deselectAll());
    m_back->setText(t.back());
    m_view->setText(t.import().viewProducts());
    refreshBar();
}

void PrimaryActionImportPage::setStep(int step)
{
    m_step = step;
    QWidget* shown = m_flow.makeStep(step);
    // Enter in the shop's address checks the shop, as the bar's button does.
    if (auto* address = qobject_cast<StoreUrlStep*>(shown))
        connect(address, &StoreUrlStep::submitted, this, [this] {
            if (m_step == 0 && m_check->isEnabled())
                checkStore();
        });
    showStep(shown);
    refresh();
}

void PrimaryActionImportPage::refresh()
{
    if (!m_flow.title)
        return;
    if (QWidget* shown = stepWidget())
        m_flow.refreshStep(shown);
    refreshBar();
}

void PrimaryActionImportPage::refreshBar()
{
    if (!m_flow.title)
        return;
    const auto& t = RootScope::translationsOf(this).app().general().import();
    const int selected = m_flow.selectedCount();
    actionBar()->setStacked(isCompact(this) && m_step == 1);
    actionBar()->setLeading(m_step == 0 ? nullptr : m_step == 1 ? m_selectButtons : m_back);
    m_selectAll->setEnabled(m_flow.fetchedCount() > 0);
    m_deselectAll->setEnabled(selected > 0);
    m_check->setVisible(m_step == 0);
    m_check->setBusy(m_provider->isLoading());
    m_check->setText(m_provider->isLoading() ? t.checking() : t.checkStore());
    m_check->setEnabled(!m_provider->isLoading());
    m_confirm->setVisible(m_step == 1);
    m_confirm->setText(m_flow.confirmLabel(selected));
    m_confirm->setEnabled(selected > 0 && !m_provider->isImporting());
    m_view->setVisible(m_step == 2);
}

QCoro::Task<> PrimaryActionImportPage::checkStore()
{
    auto checking = checkAddress(this, m_flow.url(), m_provider->isLoading(), m_flow.fetch, m_flow.fetchThrew, [this] {
        if (m_flow.fetchedCount() > 0 && m_step == 0)
            setStep(1);
    });
    co_await std::move(checking);
}

QCoro::Task<> PrimaryActionImportPage::confirmAndImport()
{
    // The button is off during a run; a queued second press is ignored too.
    if (m_provider->isImporting())
        co_return;
    const Wording question = [ask = m_flow.confirmQuestion, selected = m_flow.selectedCount()](
                                 const i18n::Translations& t) { return ask(t, selected); };
    const Wording note = [](const i18n::Translations& t) {
        return t.app().general().import().selectedProductsWillBeAddedTo();
    };
    auto importing = importAfterConfirmation(
        this, question, note, [this] { return m_flow.runImport(m_storeId); }, m_flow.importFailureText, [this] {
            setStep(2);
            showSnackBar(this,
                         [said = m_flow.successText, imported = m_provider->importedCount()](
                             const i18n::Translations& t) { return said(t, imported); },
                         SnackBarOptions{.backgroundColor = RootScope::themeOf(this).colors.primary});
        });
    co_await std::move(importing);
}

}  // namespace selvo::ui::import
