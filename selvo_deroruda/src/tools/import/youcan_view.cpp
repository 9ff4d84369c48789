#include "selvo_deroruda/src/tools/import/youcan_view.h"

#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/platform/navigation.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/core/window_resize_watch.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/tools/import/youcan_import.h"
#include "selvo_deroruda/widgets/busy_button.h"
#include "selvo_deroruda/widgets/glyph_view.h"
#include "selvo_deroruda/widgets/selvo_card.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace selvo::ui::import {

namespace {

const QString kDirham = QStringLiteral("درهم");
const QString kDinar = QStringLiteral("دج");

// The shop address step: a waiting card while loading, else the form.
class YoucanStoreUrlStep final : public QWidget {
public:
    YoucanStoreUrlStep(YouCanImportProvider* provider, QWidget* parent)
        : QWidget(parent), m_provider(provider), m_stack(new QStackedLayout(this))
    {
        setObjectName(QStringLiteral("youcanStoreUrlStep"));
        const Theme& theme = RootScope::themeOf(parent);
        m_stack->addWidget(waitingCard(QStringLiteral("جاري تحميل المنتجات..."), this));
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* body = new QWidget;
        auto* outer = new QHBoxLayout(body);
        auto* column = new QVBoxLayout;
        column->setSpacing(16);
        auto* columnHolder = new QWidget(body);
        columnHolder->setMaximumWidth(600);
        columnHolder->setLayout(column);
        outer->addStretch(1);
        outer->addWidget(columnHolder, 100);
        outer->addStretch(1);

        auto* header = new SelvoCard(columnHolder);
        auto* headerRow = new QHBoxLayout;
        headerRow->setSpacing(16);
        auto* tile = new GlyphView(icons::rounded("shopping_cart"), theme.colors.primary, 32, header);
        headerRow->addWidget(tile, 0, Qt::AlignTop);
        auto* titles = new QVBoxLayout;
        titles->addWidget(importLabel(QStringLiteral("استيراد من متجر YouCan"), 18, 700, {}, header));
        titles->addWidget(importLabel(QStringLiteral("أدخل رابط المتجر للبدء في استيراد المنتجات"), 14, 400,
                                      theme.colors.onSurfaceVariant, header));
        headerRow->addLayout(titles, 1);
        header->contentLayout()->setContentsMargins(20, 20, 20, 20);
        header->contentLayout()->addLayout(headerRow);
        column->addWidget(header);

        auto* form = new SelvoCard(columnHolder);
        form->contentLayout()->setContentsMargins(20, 20, 20, 20);
        form->contentLayout()->setSpacing(8);
        form->contentLayout()->addWidget(importLabel(QStringLiteral("رابط المتجر"), 13, 600, {}, form));
        m_field = new QLineEdit(form);
        m_field->setObjectName(QStringLiteral("storeUrlField"));
        m_field->setPlaceholderText(QStringLiteral("https://my-shop.youcan.shop"));
        m_field->setMinimumHeight(44);
        m_field->addAction(glyphIcon(icons::rounded("link"), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
        m_validMark = m_field->addAction(glyphIcon(icons::rounded("check_circle"), theme.colors.primary, 20),
                                         QLineEdit::TrailingPosition);
        m_validMark->setVisible(false);
        form->contentLayout()->addWidget(m_field);
        m_errorBox = new QWidget(form);
        m_errorBox->setObjectName(QStringLiteral("storeUrlError"));
        m_errorBox->setAutoFillBackground(true);
        QPalette palette = m_errorBox->palette();
        palette.setColor(QPalette::Window, theme.colors.errorContainer);
        m_errorBox->setPalette(palette);
        auto* errorRow = new QHBoxLayout(m_errorBox);
        errorRow->addWidget(new GlyphView(icons::error(), theme.colors.error, 20, m_errorBox));
        m_errorText = importLabel({}, 13, 400, theme.colors.onErrorContainer, m_errorBox);
        m_errorText->setTextFormat(Qt::PlainText);
        m_errorText->setObjectName(QStringLiteral("storeUrlErrorText"));
        errorRow->addWidget(m_errorText, 1);
        form->contentLayout()->addWidget(m_errorBox);
        column->addWidget(form);

        m_example = new SelvoCard(columnHolder);
        m_example->setObjectName(QStringLiteral("storeUrlExample"));
        m_example->contentLayout()->setContentsMargins(20, 16, 20, 16);
        auto* exampleTitle = new QHBoxLayout;
        exampleTitle->addWidget(new GlyphView(icons::rounded("help"), theme.colors.primary, 20, m_example));
        exampleTitle->addWidget(importLabel(QStringLiteral("مثال على رابط المتجر"), 14, 600, {}, m_example), 1);
        m_example->contentLayout()->addLayout(exampleTitle);
        auto* exampleLine = new QHBoxLayout;
        exampleLine->addWidget(new GlyphView(icons::rounded("link"), theme.colors.onSurfaceVariant, 18, m_example));
        auto* sample = importLabel(QStringLiteral("https://my-shop.youcan.shop"), 13, 400, theme.colors.onSurfaceVariant,
                                   m_example);
        sample->setLayoutDirection(Qt::LeftToRight);
        exampleLine->addWidget(sample, 1);
        m_example->contentLayout()->addLayout(exampleLine);
        column->addWidget(m_example);
        column->addStretch();
        scroll->setWidget(body);
        m_stack->addWidget(scroll);

        connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
            const QUrl url(text, QUrl::StrictMode);
            m_valid = url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
            m_provider->updateUrl(text);
        });
        refresh();
    }

    void refresh()
    {
        m_stack->setCurrentIndex(m_provider->isLoading() ? 0 : 1);
        m_validMark->setVisible(m_valid);
        m_example->setVisible(!m_valid);
        const auto& error = m_provider->error();
        m_errorBox->setVisible(error.has_value());
        m_errorText->setText(error.value_or(QString()));
    }

    void focusField() { m_field->setFocus(); }

private:
    YouCanImportProvider* m_provider;
    QStackedLayout* m_stack;
    QLineEdit* m_field;
    QAction* m_validMark;
    QWidget* m_errorBox;
    QLabel* m_errorText;
    SelvoCard* m_example;
    bool m_valid = false;
};

std::vector<ProductTile> youcanTiles(const YouCanImportProvider& provider, const QString& currency, bool review)
{
    std::vector<ProductTile> tiles;
    for (const YouCanProduct& product : provider.products()) {
        ProductTile tile;
        tile.id = QString::fromStdString(product.id);
        tile.name = QString::fromStdString(product.name);
        tile.description = QString::fromStdString(review ? htmlToPlainText(product.description.value_or(std::string()))
                                                         : product.meta.description);
        tile.pictureUrl = QString::fromStdString(product.thumbnail);
        tile.price = priceText(product.price, currency);
        if (product.compareAtPrice && (review || product.compareAtPrice->toDouble() > product.price.toDouble()))
            tile.comparePrice = priceText(*product.compareAtPrice, currency);
        tile.selected = provider.isSelected(tile.id);
        if (!review && provider.isImporting() && tile.selected)
            tile.layer = provider.isImported(tile.id) ? ProductTile::Layer::imported : ProductTile::Layer::importing;
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

// The choice of products, each card showing its own progress during a run.
class ProductSelectionStep final : public QWidget {
public:
    ProductSelectionStep(YouCanImportProvider* provider, QWidget* parent)
        : QWidget(parent), m_provider(provider), m_stack(new QStackedLayout(this))
    {
        setObjectName(QStringLiteral("productSelectionStep"));
        const Theme& theme = RootScope::themeOf(parent);
        auto* empty = new QWidget(this);
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->addStretch();
        emptyColumn->addWidget(new GlyphView(icons::rounded("inventory_2"), theme.colors.primary, 64, empty), 0,
                               Qt::AlignHCenter);
        auto* none = importLabel(QStringLiteral("لم يتم العثور على منتجات"), 20, 600, {}, empty);
        none->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(none);
        auto* hint = importLabel(QStringLiteral("الرجاء اختيار المتجر أولاً"), 14, 400, theme.colors.onSurfaceVariant, empty);
        hint->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(hint);
        emptyColumn->addStretch();
        m_stack->addWidget(empty);
        auto* holder = new QWidget(this);
        auto* row = new QVBoxLayout(holder);
        row->setContentsMargins(8, 8, 8, 8);
        auto* card = new SelvoCard(holder);
        card->contentLayout()->setContentsMargins(8, 8, 8, 8);
        m_grid = new ProductTileGrid([provider](const QString& id) { provider->toggleProductSelection(id); }, card);
        card->setChild(m_grid);
        row->addWidget(card);
        m_stack->addWidget(holder);
        refresh();
    }

    void refresh()
    {
        std::vector<ProductTile> tiles = youcanTiles(*m_provider, kDirham, false);
        m_stack->setCurrentIndex(tiles.empty() ? 0 : 1);
        m_grid->setTiles(std::move(tiles));
    }

private:
    YouCanImportProvider* m_provider;
    QStackedLayout* m_stack;
    ProductTileGrid* m_grid;
};

}  // namespace

YouCanImportPage::YouCanImportPage(QString storeId, QWidget* parent)
    : ImportWizardFrame(RootScope::translationsOf(parent).app().general().import().importFromYouCan(), parent),
      m_storeId(std::move(storeId)),
      m_provider(new YouCanImportProvider(this))
{
    setObjectName(QStringLiteral("youcanImportPage"));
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

    connect(m_selectAll, &QPushButton::clicked, m_provider, &YouCanImportProvider::selectAllProducts);
    connect(m_deselectAll, &QPushButton::clicked, m_provider, &YouCanImportProvider::deselectAllProducts);
    connect(m_back, &QPushButton::clicked, this, [this] { setStep(m_step - 1); });
    connect(m_check, &QPushButton::clicked, this, [this] { checkStore(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirmAndImport(); });
    connect(m_view, &QPushButton::clicked, this, [this] {
        if (Navigation* navigation = Navigation::of(this))
            navigation->go(QStringLiteral("/stores/%1/products").arg(m_storeId));
    });
    connect(m_provider, &ImportProvider::changed, this, [this] { refresh(); });
    new WindowResizeWatch(this, [this] { refreshBar(); });
    setStep(0);
}

void YouCanImportPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_provider) {
        const auto& t = RootScope::translationsOf(this).app().general();
        setTitle(t.import().importFromYouCan());
        m_selectAll->setText(t.import().selectAll());
        m_deselectAll->setText(t.import().deselectAll());
        m_back->setText(t.back());
        m_check->setText(t.import().checkStore());
        m_view->setText(t.import().viewProducts());
        refreshBar();
    }
}

void YouCanImportPage::setStep(int step)
{
    m_step = step;
    QWidget* next = nullptr;
    if (step == 0) {
        next = new YoucanStoreUrlStep(m_provider, this);
    } else if (step == 1) {
        next = new ProductSelectionStep(m_provider, this);
    } else if (step == 2) {
        YouCanImportProvider* p = m_provider;
        next = new ImportConfirmationStep(
            ReviewSource{.isLoading = [p] { return p->isLoading(); },
                         .error = [p] { return p->error(); },
                         .tiles = [p] { return youcanTiles(*p, kDinar, true); },
                         .isImporting = [p] { return p->isImporting(); },
                         .importError = [p] { return p->importError(); },
                         .toggle = [p](const QString& id) { p->toggleProductSelection(id); }},
            this);
    }
    showStep(next);
    refresh();
}

void YouCanImportPage::refresh()
{
    if (auto* first = dynamic_cast<YoucanStoreUrlStep*>(stepWidget()))
        first->refresh();
    else if (auto* selection = dynamic_cast<ProductSelectionStep*>(stepWidget()))
        selection->refresh();
    else if (auto* review = dynamic_cast<ImportConfirmationStep*>(stepWidget()))
        review->refresh();
    refreshBar();
}

void YouCanImportPage::refreshBar()
{
    const auto& t = RootScope::translationsOf(this).app().general().import();
    const bool compact = isCompact(this);
    const int selected = int(m_provider->selectedProducts().size());
    actionBar()->setStacked(compact && m_step == 1);
    actionBar()->setLeading(m_step == 0 ? nullptr : m_step == 1 ? m_selectButtons : m_back);
    m_selectAll->setEnabled(!m_provider->products().empty());
    m_deselectAll->setEnabled(selected > 0);
    m_check->setVisible(m_step == 0);
    m_check->setBusy(m_provider->isLoading());
    m_check->setText(m_provider->isLoading() ? t.checking() : t.checkStore());
    m_check->setEnabled(!m_provider->isLoading());
    m_confirm->setVisible(m_step == 1);
    m_confirm->setText(QString::number(selected) + QLatin1Char(' ') + t.confirmSelection());
    m_confirm->setEnabled(selected > 0 && !m_provider->isImporting());
    m_view->setVisible(m_step == 2);
}

QCoro::Task<> YouCanImportPage::checkStore()
{
    const std::optional<QString> url = m_provider->url();
    if (!url || url->isEmpty() || m_provider->isLoading())
        co_return;
    QPointer<YouCanImportPage> guard(this);
    auto fetch = m_provider->fetchProducts(*url);
    co_await std::move(fetch);
    if (!guard)
        co_return;
    if (!m_provider->products().empty() && m_step == 0)
        setStep(1);
}

QCoro::Task<> YouCanImportPage::confirmAndImport()
{
    if (m_provider->isImporting())
        co_return;
    const auto& t = RootScope::translationsOf(this).app().general().import();
    const int count = int(m_provider->selectedProducts().size());
    QPointer<YouCanImportPage> guard(this);
    Route* dialog = askImportConfirmation(this,
                                          t.confirmImport() + QLatin1Char(' ') + QString::number(count) + QLatin1Char(' ')
                                              + t.product() + QStringLiteral("؟"),
                                          t.selectedProductsWillBeAddedTo(), {});
    const std::optional<bool> answer = co_await dialog->result<bool>();
    if (!guard || answer != true)
        co_return;
    std::optional<QString> failure;
    try {
        auto run = m_provider->importProducts(m_storeId);
        co_await std::move(run);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!guard)
        co_return;
    const Theme& theme = RootScope::themeOf(this);
    const auto& general = RootScope::translationsOf(this).app().general();
    if (failure) {
        showSnackBar(this, t.anErrorOccurredDuringImport() + QStringLiteral(": ") + *failure,
                     SnackBarOptions{.backgroundColor = theme.colors.error});
        co_return;
    }
    setStep(2);
    showSnackBar(this,
                 t.successfullyImported() + QLatin1Char(' ') + QString::number(m_provider->importedCount()) +
                     QLatin1Char(' ') + t.product() + QLatin1Char(' ') + general.operationSuccessful().toLower(),
                 SnackBarOptions{.backgroundColor = theme.colors.primary});
}

}  // namespace selvo::ui::import
