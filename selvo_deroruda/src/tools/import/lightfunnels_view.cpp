#include "selvo_deroruda/src/tools/import/lightfunnels_view.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/tools/import/lightfunnels_import.h"
#include "selvo_deroruda/src/tools/import/wizard_runs.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace selvo::ui::import {

namespace {

// The links step: a checking card during a fetch, else the links field.
class LightfunnelsStoreUrlStep final : public QWidget {
public:
    LightfunnelsStoreUrlStep(LightfunnelsImportProvider* provider, QWidget* parent)
        : QWidget(parent), m_provider(provider), m_stack(new QStackedLayout(this))
    {
        setObjectName(QStringLiteral("lightfunnelsStoreUrlStep"));
        const Theme& theme = RootScope::themeOf(parent);
        using Texts = i18n::TranslationsAppGeneralImportAr;
        m_stack->addWidget(waitingCard(importText(&Texts::checkingProduct), this));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        header->addWidget(new GlyphView(icons::rounded("link"), theme.colors.primary, 32, content), 0, Qt::AlignTop);
        auto* titles = new QVBoxLayout;
        titles->addWidget(importCaption(importText(&Texts::productLink), 18, 700, {}, content, this));
        titles->addWidget(importCaption(importText(&Texts::enterLightfunnelsProductLink), 14, 400,
                                        theme.colors.onSurfaceVariant, content, this));
        header->addLayout(titles, 1);
        column->addLayout(header);
        column->addWidget(importCaption(importText(&Texts::productLinks), 13, 600, {}, content, this));
        m_field = new QPlainTextEdit(content);
        m_field->setObjectName(QStringLiteral("productLinksField"));
        m_field->setPlaceholderText(QStringLiteral("https://shop.lightfunnels.example/product-slug\n"
                                                   "https://shop.lightfunnels.example/another-product"));
        m_field->setLayoutDirection(Qt::LeftToRight);
        m_field->setTabChangesFocus(true);
        const int line = m_field->fontMetrics().lineSpacing();
        m_field->setFixedHeight(line * 5 + 24);
        m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 12px; padding: 6px; }"
                                              "QPlainTextEdit:focus { border: 2px solid %2; }")
                                   .arg(theme.colors.outline.name(), theme.colors.primary.name()));
        m_field->setPlainText(provider->url().value_or(QString()));
        column->addWidget(m_field);
        auto* note = new QWidget(content);
        note->setAutoFillBackground(true);
        QPalette palette = note->palette();
        palette.setColor(QPalette::Window, theme.colors.primaryContainer);
        note->setPalette(palette);
        auto* noteRow = new QHBoxLayout(note);
        noteRow->addWidget(new GlyphView(icons::rounded("info"), theme.colors.onPrimaryContainer, 20, note), 0, Qt::AlignTop);
        noteRow->addWidget(
            importCaption(importText(&Texts::severalLinksNote), 13, 400, theme.colors.onPrimaryContainer, note, this), 1);
        column->addWidget(note);
        column->addWidget(new SkippedProductsNote(provider, content));
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* body = new QWidget;
        auto* bodyColumn = new QVBoxLayout(body);
        bodyColumn->addWidget(centredCard(content, body));
        bodyColumn->addStretch();
        scroll->setWidget(body);
        m_stack->addWidget(scroll);
        connect(m_field, &QPlainTextEdit::textChanged, this, [this] { m_provider->updateUrl(m_field->toPlainText()); });
        refresh();
    }

    void refresh() { showStackPage(m_stack, m_stack->widget(m_provider->isLoading() ? 0 : 1)); }

private:
    LightfunnelsImportProvider* m_provider;
    QStackedLayout* m_stack;
    QPlainTextEdit* m_field;
};

std::vector<ProductTile> lightfunnelsTiles(const LightfunnelsImportProvider& provider, const QString& dinar)
{
    std::vector<ProductTile> tiles;
    for (const LightfunnelsProduct& product : provider.products()) {
        ProductTile tile;
        tile.id = QString::number(product.id);
        tile.name = QString::fromStdString(product.title);
        tile.description = QString::fromStdString(htmlToPlainText(product.description));
        tile.pictureUrl = QString::fromStdString(product.thumbnail.value_or(std::string()));
        tile.price = priceText(product.price, dinar);
        if (product.compare_at_price)
            tile.comparePrice = priceText(*product.compare_at_price, dinar);
        tile.selected = provider.isSelected(tile.id);
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

}  // namespace

LightfunnelsImportPage::LightfunnelsImportPage(QString storeId, ImportCallsRef calls, QWidget* parent)
    : ImportWizardFrame(RootScope::translationsOf(parent).app().general().import().importFromLightfunnels(), parent),
      m_storeId(std::move(storeId)),
      m_provider(new LightfunnelsImportProvider(std::move(calls), this))
{
    setObjectName(QStringLiteral("lightfunnelsImportPage"));
    const auto& t = RootScope::translationsOf(parent).app().general();
    m_back = importButton(t.back(), icons::rounded("arrow_back", true), false);
    m_back->setObjectName(QStringLiteral("wizardBack"));
    actionBar()->addLeading(m_back);
    m_check = new BusyButton(t.import().checkProduct(), icons::rounded("check"));
    m_check->setObjectName(QStringLiteral("checkProduct"));
    m_check->setProperty("variant", QStringLiteral("filled"));
    m_confirm = importButton(t.import().steps().confirmImport(), icons::rounded("check"), true);
    m_confirm->setObjectName(QStringLiteral("confirmImport"));
    setPrimaryButtons({m_check, m_confirm});
    connect(m_back, &QPushButton::clicked, this, [this] { setStep(m_step - 1); });
    connect(m_check, &QPushButton::clicked, this, [this] { checkProduct(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirmImport(); });
    connect(m_provider, &ImportProvider::changed, this, [this] { refresh(); });
    new WindowResizeWatch(this, [this] { refresh(); });
    askBeforeLeavingWork(m_provider);
    setStep(0);
}

void LightfunnelsImportPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_provider) {
        const auto& t = RootScope::translationsOf(this).app().general();
        setTitle(t.import().importFromLightfunnels());
        m_back->setText(t.back());
        m_confirm->setText(t.import().steps().confirmImport());
        refresh();
    }
}

void LightfunnelsImportPage::setStep(int step)
{
    m_step = step;
    LightfunnelsImportProvider* p = m_provider;
    QWidget* next = nullptr;
    if (step == 0)
        next = new LightfunnelsStoreUrlStep(p, this);
    else if (step == 1)
        next = new ImportConfirmationStep(
            ReviewSource{.isLoading = [p] { return p->isLoading(); },
                         .error = [] { return std::optional<Wording>(); },
                         .tiles = [this, p] { return lightfunnelsTiles(*p, dinarSymbol(RootScope::translationsOf(this))); },
                         .isImporting = [p] { return p->isImporting(); },
                         .importError = [] { return std::optional<Wording>(); },
                         .toggle = [p](const QString& id) { p->toggleProductSelection(id); },
                         .provider = p},
            this);
    showStep(next);
    refresh();
}

void LightfunnelsImportPage::refresh()
{
    if (auto* first = dynamic_cast<LightfunnelsStoreUrlStep*>(stepWidget()))
        first->refresh();
    else if (auto* review = dynamic_cast<ImportConfirmationStep*>(stepWidget()))
        review->refresh();
    const auto& t = RootScope::translationsOf(this).app().general().import();
    actionBar()->setLeading(m_step >= 1 ? m_back : nullptr);
    m_check->setVisible(m_step == 0);
    m_check->setBusy(m_provider->isLoading());
    m_check->setText(m_provider->isLoading() ? t.checking() : t.checkProduct());
    m_check->setEnabled(!m_provider->isLoading());
    m_confirm->setVisible(m_step == 1);
    m_confirm->setEnabled(!m_provider->selectedProducts().empty() && !m_provider->isImporting());
}

QCoro::Task<> LightfunnelsImportPage::checkProduct()
{
    // The fetch logs and skips a link that fails; it throws nothing.
    LightfunnelsImportProvider* p = m_provider;
    auto checking = checkAddress(
        this, p->url(), p->isLoading(), [p](QString urls) { return p->fetchProduct(std::move(urls)); }, {}, [this] {
            if (!m_provider->products().empty() && m_step == 0)
                setStep(1);
        });
    co_await std::move(checking);
}

QCoro::Task<> LightfunnelsImportPage::confirmImport()
{
    if (m_provider->isImporting() || m_provider->selectedProducts().empty())
        co_return;
    const Wording question = [](const i18n::Translations& t) {
        return t.app().general().import().confirmImportProductQuestion();
    };
    const Wording note = [](const i18n::Translations& t) { return t.app().general().import().productWillBeAdded(); };
    auto importing = importAfterConfirmation(
        this, question, note, [this] { return m_provider->importProduct(m_storeId); },
        [](const i18n::Translations& t, const QString& failure) {
            return t.app().general().import().importErrorWithMessage(failure);
        },
        [this] {
            showSnackBar(this,
                         [](const i18n::Translations& t) { return t.app().general().import().productImportedSuccessfully(); },
                         SnackBarOptions{.backgroundColor = RootScope::themeOf(this).colors.primary});
            if (Navigation* navigation = Navigation::of(this))
                navigation->go(QStringLiteral("/stores/%1/products").arg(m_storeId));
        });
    co_await std::move(importing);
}

}  // namespace selvo::ui::import
