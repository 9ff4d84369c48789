#include "selvo_deroruda/src/tools/import/import_steps.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace selvo::ui::import {

SkippedProductsNote::SkippedProductsNote(const ImportProvider* provider, QWidget* parent)
    : QLabel(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("importSkippedNote"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPixelSize(13);
    setFont(small);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, RootScope::themeOf(parent).colors.error);
    setPalette(colours);
    connect(provider, &ImportProvider::changed, this, &SkippedProductsNote::refresh);
    refresh();
}

void SkippedProductsNote::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void SkippedProductsNote::refresh()
{
    const i18n::Translations& texts = RootScope::translationsOf(this);
    const QStringList skipped = m_provider ? skippedLines(m_provider->skippedProducts(), texts) : QStringList();
    setVisible(!skipped.isEmpty());
    if (!skipped.isEmpty())
        setText(texts.app().general().import().skippedProducts(qint64(skipped.size()), skipped.join(QStringLiteral("; "))));
}

ProductSelectionStep::ProductSelectionStep(ImportProvider* provider, std::function<std::vector<ProductTile>()> tiles,
                                           QWidget* parent)
    : QWidget(parent), m_tiles(std::move(tiles)), m_stack(new QStackedLayout)
{
    setObjectName(QStringLiteral("productSelectionStep"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(new GlyphView(icons::rounded("inventory_2"), theme.colors.primary, 64, empty), 0,
                           Qt::AlignHCenter);
    using Texts = i18n::TranslationsAppGeneralImportAr;
    auto* none = importCaption(importText(&Texts::noProductsFound), 20, 600, {}, empty, parent);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    auto* hint = importCaption(importText(&Texts::chooseStoreFirst), 14, 400, theme.colors.onSurfaceVariant, empty, parent);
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
    // Above both: a catalogue whose every product was left out still names them.
    m_skipped = new SkippedProductsNote(provider, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* note = new QHBoxLayout;
    note->setContentsMargins(16, 8, 16, 0);
    note->addWidget(m_skipped);
    column->addLayout(note);
    column->addLayout(m_stack, 1);
    refresh();
}

void ProductSelectionStep::refresh()
{
    std::vector<ProductTile> tiles = m_tiles();
    m_stack->setCurrentIndex(tiles.empty() ? 0 : 1);
    m_grid->setTiles(std::move(tiles));
}

ImportConfirmationStep::ImportConfirmationStep(ReviewSource source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("importConfirmationStep"));
    const Theme& theme = RootScope::themeOf(parent);
    using Texts = i18n::TranslationsAppGeneralImportAr;
    m_loading = waitingCard(importText(&Texts::loadingProduct), this);
    m_empty = messageCard(icons::rounded("search_off"), theme.colors.error, importText(&Texts::productNotFound),
                          importText(&Texts::checkLinkAndRetry), this);
    // The page scrolls; the grid takes the height of all its rows.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_review = scroll;
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(12, 12, 12, 12);
    auto* card = new SelvoCard(page);
    card->setObjectName(QStringLiteral("reviewCard"));
    card->setMaximumWidth(isCompact(parent) ? QWIDGETSIZE_MAX : 600);
    auto* column = card->contentLayout();
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QWidget(card);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(new GlyphView(icons::rounded("download_done"), theme.colors.primary, 32, header));
    auto* titles = new QVBoxLayout;
    titles->addWidget(importCaption([](const i18n::Translations& t) { return t.app().general().import().steps().confirmImport(); },
                                    17, 700, {}, header, parent));
    titles->addWidget(importCaption(importText(&Texts::reviewBeforeImport), 13, 400, theme.colors.onSurfaceVariant, header,
                                    parent));
    headerRow->addLayout(titles, 1);
    column->addWidget(header);
    if (m_source.provider) {
        m_skipped = new SkippedProductsNote(m_source.provider, card);
        column->addWidget(m_skipped);
    }
    m_grid = new ProductTileGrid(m_source.toggle, card);
    m_grid->setGrowsWithContent(true);
    column->addWidget(m_grid);
    m_status = new QWidget(card);
    m_status->setObjectName(QStringLiteral("importStatus"));
    m_status->setAutoFillBackground(true);
    auto* statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(12, 10, 12, 10);
    auto* logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, m_status);
    logo->setFixedSize(24, 24);
    m_statusLogo = logo;
    statusRow->addWidget(logo);
    m_statusText = importLabel({}, 14, 700, {}, m_status);
    m_statusText->setObjectName(QStringLiteral("importStatusText"));
    m_statusText->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_statusText, 1);
    column->addWidget(m_status);
    row->addStretch(1);
    row->addWidget(card, 100, Qt::AlignTop);
    row->addStretch(1);
    scroll->setWidget(page);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_review);
    refresh();
    onLanguageChange(this, [this] { refresh(); });  // the status line
}

void ImportConfirmationStep::refresh()
{
    const Theme& theme = RootScope::themeOf(this);
    if (m_source.isLoading()) {
        m_shown = QStringLiteral("loading");
        showStackPage(m_stack, m_loading);
        return;
    }
    if (const std::optional<Wording> failure = m_source.error()) {
        m_shown = QStringLiteral("error");
        const QString error = failure->in(RootScope::translationsOf(this));
        if (!m_error || m_errorShown != error) {
            if (m_error) {
                m_stack->removeWidget(m_error);
                m_error->deleteLater();
            }
            m_error = messageCard(icons::error(), theme.colors.error, importText(&i18n::TranslationsAppGeneralImportAr::errorOccurred),
                                  error, this);
            m_errorShown = error;
            m_stack->addWidget(m_error);
        }
        showStackPage(m_stack, m_error);
        return;
    }
    std::vector<ProductTile> tiles = m_source.tiles();
    if (tiles.empty()) {
        m_shown = QStringLiteral("empty");
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    m_shown = QStringLiteral("review");
    const bool importing = m_source.isImporting();
    for (ProductTile& tile : tiles)
        tile.layer = importing && tile.selected ? ProductTile::Layer::importing : ProductTile::Layer::none;
    m_grid->setTiles(std::move(tiles));
    const std::optional<Wording> importError = m_source.importError();
    m_status->setVisible(importing || importError.has_value());
    m_statusLogo->setVisible(importing);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::Window, importing ? theme.colors.primaryContainer : theme.colors.errorContainer);
    m_status->setPalette(palette);
    m_statusText->setText(importing     ? importTexts(this).importingProduct()
                          : importError ? importError->in(RootScope::translationsOf(this))
                                        : QString());
    m_stack->setCurrentWidget(m_review);
}

}  // namespace selvo::ui::import
