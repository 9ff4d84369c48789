#include "selvo_deroruda/src/tools/import/source_steps.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::import {

namespace {


// The shop link: the field, its error, and the search button.
class LinkStep final : public QWidget {
public:
    LinkStep(const LinkSource& source, std::function<void()> onNext, QWidget* parent)
        : QWidget(parent), m_source(source), m_onNext(std::move(onNext))
    {
        setObjectName(QStringLiteral("linkStep"));
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setSpacing(12);
        const QString name = m_source.sourceName;
        layout->addWidget(importCaption([name](const i18n::Translations& t) { return t.app().general().import().enterStoreLinkOf(name); },
                                        20, 700, {}, column, parent));
        layout->addWidget(importCaption(
            [name](const i18n::Translations& t) { return t.app().general().import().enterStoreLinkToStartOf(name); }, 14, 400,
            theme.colors.onSurfaceVariant, column, parent));
        layout->addSpacing(8);
        layout->addWidget(importCaption(importText(&i18n::TranslationsAppGeneralImportAr::storeLink), 13, 600, {}, column, parent));
        m_field = new QLineEdit(column);
        m_field->setObjectName(QStringLiteral("storeUrlField"));
        m_field->setPlaceholderText(m_source.sample);
        m_field->setMinimumHeight(44);
        m_field->setText(m_source.url().value_or(QString()));
        m_field->addAction(glyphIcon(icons::rounded("link"), theme.colors.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
        layout->addWidget(m_field);
        m_error = importLabel({}, 12, 400, theme.colors.error, column);
        m_error->setObjectName(QStringLiteral("storeUrlErrorText"));
        m_error->setTextFormat(Qt::PlainText);
        layout->addWidget(m_error);
        m_search = new BusyButton(QString(), icons::rounded("search"), column);
        m_search->setObjectName(QStringLiteral("searchProducts"));
        m_search->setProperty("variant", QStringLiteral("filled"));
        m_search->setMinimumHeight(44);
        layout->addWidget(m_search);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addStretch(1);
        outer->addWidget(centredCard(column, this));
        outer->addStretch(2);
        connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) { m_source.updateUrl(text); });
        connect(m_field, &QLineEdit::returnPressed, m_search, &QPushButton::click);
        connect(m_search, &QPushButton::clicked, this, [this] { search(); });
        refresh();
        onLanguageChange(this, [this] { refresh(); });  // the search button
    }

    void refresh()
    {
        const bool loading = m_source.provider->isLoading();
        const std::optional<QString> url = m_source.url();
        // The button before the field: the field that goes off while the shop
        // loads hands its focus on past it, and has it back as it comes on again.
        m_search->setBusy(loading);
        m_search->setText(loading ? importTexts(this).searchingProducts() : importTexts(this).searchProducts());
        m_search->setEnabled(!loading && url && !url->isEmpty());
        m_field->setEnabled(!loading);
        const std::optional<Wording> error = m_source.error();
        m_error->setVisible(error.has_value());
        m_error->setText(error ? error->in(RootScope::translationsOf(this)) : QString());
    }

private:
    QCoro::Task<> search()
    {
        const std::optional<QString> url = m_source.url();
        if (!url || url->isEmpty() || m_source.provider->isLoading())
            co_return;
        // The address goes as typed.
        auto fetch = m_source.fetch(*url, m_onNext);
        co_await std::move(fetch);
    }

    const LinkSource& m_source;
    std::function<void()> m_onNext;
    QLineEdit* m_field;
    QLabel* m_error;
    BusyButton* m_search;
};

// The count, Select All and Deselect All over the card grid.
class CardSelectionStep final : public QWidget {
public:
    CardSelectionStep(const LinkSource& source, QWidget* parent) : QWidget(parent), m_source(source)
    {
        setObjectName(QStringLiteral("cardSelectionStep"));
        const auto& t = importTexts(parent);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        auto* header = new SelvoCard(this);
        header->contentLayout()->setContentsMargins(16, 10, 16, 10);
        auto* row = new QHBoxLayout;
        m_found = importLabel({}, 16, 600, {}, header);
        m_found->setObjectName(QStringLiteral("productsFound"));
        row->addWidget(m_found, 1);
        auto* all = importButton(t.selectAll(), icons::rounded("select_all"), false, header);
        all->setObjectName(QStringLiteral("selectAll"));
        all->setProperty("variant", QStringLiteral("text"));
        auto* none = importButton(t.deselectAll(), icons::rounded("deselect"), false, header);
        none->setObjectName(QStringLiteral("deselectAll"));
        none->setProperty("variant", QStringLiteral("text"));
        row->addWidget(all);
        row->addWidget(none);
        header->contentLayout()->addLayout(row);
        column->addWidget(header);
        ImportProvider* provider = m_source.provider;
        m_skipped = new SkippedProductsNote(provider, this);
        column->addWidget(m_skipped);
        m_grid = new ProductTileGrid([provider](const QString& id) { provider->toggleProductSelection(id); }, this);
        m_grid->setLook(ProductTileGrid::Look::card);
        column->addWidget(m_grid, 1);
        connect(all, &QPushButton::clicked, this, [this] { m_source.selectAll(); });
        connect(none, &QPushButton::clicked, provider, &ImportProvider::deselectAllProducts);
        refresh();
    }

    void refresh()
    {
        std::vector<ProductTile> tiles = m_source.tiles();
        m_found->setText(importTexts(this).productsFound(qint64(tiles.size())));
        m_grid->setTiles(std::move(tiles));
    }

private:
    const LinkSource& m_source;
    QLabel* m_found;
    SkippedProductsNote* m_skipped;
    ProductTileGrid* m_grid;
};

// The run: before it, the question and Import Products; during it, the
// progress; after it, the result or the failure with Back to the tools page.
class RunStep final : public QWidget {
public:
    RunStep(const LinkSource& source, QWidget* parent) : QWidget(parent), m_source(source)
    {
        setObjectName(QStringLiteral("runStep"));
        const Theme& theme = RootScope::themeOf(parent);
        const auto& t = importTexts(parent);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setSpacing(14);
        m_logo = new SelvoAnimatedLogo(SelvoAnimatedLogo::Options{}, column);
        m_logo->setFixedSize(56, 56);
        layout->addWidget(m_logo, 0, Qt::AlignHCenter);
        m_failed = new GlyphView(icons::error(), theme.colors.error, 48, column);
        layout->addWidget(m_failed, 0, Qt::AlignHCenter);
        m_done = new GlyphView(icons::rounded("check_circle"), QColor(0x2E, 0x7D, 0x32), 48, column);
        layout->addWidget(m_done, 0, Qt::AlignHCenter);
        m_title = importLabel({}, 20, 700, {}, column);
        m_title->setObjectName(QStringLiteral("runTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_title);
        m_line = importLabel({}, 14, 400, {}, column);
        m_line->setObjectName(QStringLiteral("runLine"));
        m_line->setAlignment(Qt::AlignCenter);
        m_line->setTextFormat(Qt::PlainText);
        layout->addWidget(m_line);
        m_import = importButton(t.title(), icons::rounded("download"), true, column);
        m_import->setObjectName(QStringLiteral("importProducts"));
        markMainAction(m_import);
        layout->addWidget(m_import, 0, Qt::AlignHCenter);
        m_back = importButton(t.back(), icons::rounded("arrow_back", true), false, column);
        m_back->setObjectName(QStringLiteral("leaveImport"));
        layout->addWidget(m_back, 0, Qt::AlignHCenter);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addStretch(1);
        outer->addWidget(centredCard(column, this));
        outer->addStretch(2);
        connect(m_import, &QPushButton::clicked, this, [this] { start(); });
        connect(m_back, &QPushButton::clicked, this, [this] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->go(QStringLiteral("/stores/%1/tools/import").arg(m_source.storeId));
        });
        refresh();
        onLanguageChange(this, [this] { refresh(); });  // the title and line
    }

    void refresh()
    {
        const auto& t = importTexts(this);
        const Theme& theme = RootScope::themeOf(this);
        const bool importing = m_source.provider->isImporting();
        const std::optional<Wording> failure = m_source.importError();
        const int imported = m_source.provider->importedCount();
        const int selected = m_source.selectedCount();
        const bool failed = !importing && failure.has_value();
        const bool ready = !importing && !failed && (imported < 1 || notImported() > 0);
        const bool done = !importing && !failed && !ready;
        m_logo->setVisible(importing);
        m_failed->setVisible(failed);
        m_done->setVisible(done);
        m_import->setVisible(ready || failed);  // a retry sends only what is not in the store yet
        m_back->setVisible(failed || done);
        QPalette palette = m_line->palette();
        palette.setColor(QPalette::WindowText, failed ? theme.colors.error : theme.colors.onSurface);
        m_line->setPalette(palette);
        if (importing) {
            m_title->setText(t.importingProducts());
            m_line->setText(t.importedOfProducts(imported, selected));
        } else if (failed) {
            m_title->setText(t.importErrorOccurred());
            m_line->setText(failure->in(RootScope::translationsOf(this)));
        } else if (ready) {
            m_title->setText(t.productsSelected(selected));
            m_line->setText(t.confirmImportSelectedProducts());
        } else {
            m_title->setText(t.productsImportedSuccessfully());
            m_line->setText(t.productsImported(imported));
        }
    }

private:
    // The selected products no run has created yet.
    [[nodiscard]] int notImported() const
    {
        const ImportProvider& provider = *m_source.provider;
        const QStringList& ids = provider.selectedProductIds();
        return int(std::count_if(ids.begin(), ids.end(), [&provider](const QString& id) { return !provider.isImported(id); }));
    }

    // Starts the run; its failure stays in the state, which this step shows.
    QCoro::Task<> start()
    {
        try {
            auto run = m_source.runImport(m_source.storeId);
            co_await std::move(run);
        } catch (...) {
        }
    }

    const LinkSource& m_source;
    SelvoAnimatedLogo* m_logo;
    GlyphView* m_failed;
    GlyphView* m_done;
    QLabel* m_title;
    QLabel* m_line;
    QPushButton* m_import;
    QPushButton* m_back;
};

}  // namespace

PreviousNextFlow linkWizardFlow(PreviousNextImportPage* page, LinkSource source, std::function<QString()> title)
{
    // The steps read the source through the flow, which the page keeps for its lifetime.
    auto shared = std::make_shared<LinkSource>(std::move(source));
    QPointer<PreviousNextImportPage> owner(page);
    return PreviousNextFlow{
        .title = std::move(title),
        .makeStep = [shared, owner](int step) -> QWidget* {
            if (step == 0)
                return new LinkStep(*shared, [owner] {
                    if (owner)
                        owner->nextStep();
                }, owner);
            if (step == 1)
                return new CardSelectionStep(*shared, owner);
            if (step == 2)
                return new RunStep(*shared, owner);
            return nullptr;
        },
        .refreshStep =
            [](QWidget* step) {
                if (auto* link = dynamic_cast<LinkStep*>(step))
                    link->refresh();
                else if (auto* cards = dynamic_cast<CardSelectionStep*>(step))
                    cards->refresh();
                else if (auto* run = dynamic_cast<RunStep*>(step))
                    run->refresh();
            },
        .fetchedCount = [shared] { return shared->fetchedCount(); },
        .selectedCount = [shared] { return shared->selectedCount(); }};
}

}  // namespace selvo::ui::import
