#include "selvo_deroruda/src/tools/import/woocommerce_view.h"

#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/import_steps.h"
#include "selvo_deroruda/src/tools/import/store_url_step.h"
#include "selvo_deroruda/src/tools/import/woocommerce_import.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui::import {

namespace {

std::vector<ProductTile> woocommerceTiles(const WooCommerceImportProvider& provider)
{
    std::vector<ProductTile> tiles;
    for (const WooCommerceProduct& product : provider.products()) {
        ProductTile tile;
        tile.id = QString::number(product.id);
        tile.name = QString::fromStdString(product.name);
        tile.description = QString::fromStdString(htmlToPlainText(product.short_description));
        if (!product.images.empty())
            tile.pictureUrl = QString::fromStdString(product.images.front().src);
        const QString symbol = QString::fromStdString(product.prices.currency_symbol);
        const std::int64_t digits = product.prices.currency_minor_unit;
        tile.price = priceText(woocommercePrice(product.prices.price, digits).value_or(Number(0)), symbol);
        const auto regular = product.on_sale ? woocommercePrice(product.prices.regular_price, digits) : std::nullopt;
        if (regular)
            tile.comparePrice = priceText(*regular, symbol);
        tile.selected = provider.isSelected(tile.id);
        if (provider.isImporting() && tile.selected)
            tile.layer = provider.isImported(tile.id) ? ProductTile::Layer::imported : ProductTile::Layer::importing;
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

// The run's share as a ring with its percentage in the middle.
class ProgressRing final : public QWidget {
public:
    explicit ProgressRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("importProgressRing"));
        setFixedSize(120, 120);
    }
    void setFraction(double fraction)
    {
        m_fraction = std::clamp(fraction, 0.0, 1.0);
        update();
    }
    [[nodiscard]] QString percentText() const
    {
        return QString::number(int(std::floor(m_fraction * 100))) + QLatin1Char('%');
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(6, 6, -6, -6);
        painter.setPen(QPen(theme.colors.surfaceContainerHighest, 8));
        painter.drawEllipse(ring);
        QPen arc(theme.colors.primary, 8);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Clockwise from the top.
        painter.drawArc(ring, 90 * 16, -int(std::round(m_fraction * 360 * 16)));
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(theme.colors.onSurface);
        painter.drawText(rect(), Qt::AlignCenter, percentText());
    }

private:
    double m_fraction = 0;
};

// The run's result: the ring, the counts and the failure, if any.
class WooCommerceImportConfirmationStep final : public QWidget {
public:
    WooCommerceImportConfirmationStep(WooCommerceImportProvider* provider, QWidget* parent)
        : QWidget(parent), m_provider(provider)
    {
        setObjectName(QStringLiteral("woocommerceResultStep"));
        const Theme& theme = RootScope::themeOf(parent);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setSpacing(16);
        layout->addStretch(1);
        m_ring = new ProgressRing(column);
        layout->addWidget(m_ring, 0, Qt::AlignHCenter);
        auto* heading = importCaption(importText(&i18n::TranslationsAppGeneralImportAr::importingProducts), 18, 700,
                                      theme.colors.primary, column, parent);
        heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(heading);
        m_counts = importLabel({}, 14, 400, {}, column);
        m_counts->setObjectName(QStringLiteral("importCounts"));
        m_counts->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_counts);
        m_errorBox = new QWidget(column);
        m_errorBox->setAutoFillBackground(true);
        QPalette palette = m_errorBox->palette();
        palette.setColor(QPalette::Window, theme.colors.errorContainer);
        m_errorBox->setPalette(palette);
        auto* errorRow = new QHBoxLayout(m_errorBox);
        errorRow->addWidget(new GlyphView(icons::error(), theme.colors.error, 20, m_errorBox));
        m_errorText = importLabel({}, 13, 400, theme.colors.onErrorContainer, m_errorBox);
        m_errorText->setObjectName(QStringLiteral("importErrorText"));
        m_errorText->setTextFormat(Qt::PlainText);
        errorRow->addWidget(m_errorText, 1);
        layout->addWidget(m_errorBox);
        layout->addStretch(1);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(centredCard(column, this));
        refresh();
        onLanguageChange(this, [this] { refresh(); });  // the counts
    }

    void refresh()
    {
        m_ring->setFraction(m_provider->importProgress());
        m_counts->setText(importTexts(this).importedOfProducts(m_provider->importedCount(),
                                                               int(m_provider->selectedProducts().size())));
        const std::optional<Wording>& error = m_provider->importError();
        m_errorBox->setVisible(error.has_value());
        m_errorText->setText(error ? error->in(RootScope::translationsOf(this)) : QString());
    }

private:
    WooCommerceImportProvider* m_provider;
    ProgressRing* m_ring;
    QLabel* m_counts;
    QWidget* m_errorBox;
    QLabel* m_errorText;
};

}  // namespace

WooCommerceImportPage::WooCommerceImportPage(QString storeId, ImportCallsRef calls, QWidget* parent)
    : WooCommerceImportPage(std::move(storeId), new WooCommerceImportProvider(std::move(calls)), parent)
{
}

WooCommerceImportPage::WooCommerceImportPage(QString storeId, WooCommerceImportProvider* provider, QWidget* parent)
    : PrimaryActionImportPage(std::move(storeId), provider, parent), m_provider(provider)
{
    setObjectName(QStringLiteral("woocommerceImportPage"));
    WooCommerceImportProvider* p = provider;
    auto texts = [this]() -> const auto& { return RootScope::translationsOf(this).app().general().import(); };
    start(PrimaryActionFlow{
        .title = [texts] { return texts().importFromWooCommerce(); },
        .makeStep = [this, p](int step) -> QWidget* {
            if (step == 0)
                return new StoreUrlStep(
                    StoreUrlSource{.provider = p,
                                   .error = [p] { return shownFetchError(*p); },
                                   .updateUrl = [p](const QString& url) { p->updateUrl(url); },
                                   .title = importText(&i18n::TranslationsAppGeneralImportAr::importFromWooCommerceStore),
                                   .sample = QStringLiteral("https://shop.example.com"),
                                   .useExactPath = [p] { return p->useExactPath(); },
                                   .setUseExactPath = [p](bool on) { p->setUseExactPath(on); }},
                    this);
            if (step == 1)
                return new ProductSelectionStep(p, [p] { return woocommerceTiles(*p); }, this);
            if (step == 2)
                return new WooCommerceImportConfirmationStep(p, this);
            return nullptr;
        },
        .refreshStep =
            [](QWidget* step) {
                if (auto* first = qobject_cast<StoreUrlStep*>(step))
                    first->refresh();
                else if (auto* selection = qobject_cast<ProductSelectionStep*>(step))
                    selection->refresh();
                else if (auto* result = dynamic_cast<WooCommerceImportConfirmationStep*>(step))
                    result->refresh();
            },
        .url = [p] { return p->url(); },
        .fetchedCount = [p] { return int(p->products().size()); },
        .selectedCount = [p] { return int(p->selectedProducts().size()); },
        .selectAll = [p] { p->selectAllProducts(); },
        .fetch = [p](QString url) { return p->fetchProducts(std::move(url)); },
        .runImport = [p](QString storeId) { return p->importProducts(std::move(storeId)); },
        .confirmLabel = [texts](int selected) { return texts().confirmSelectionCount(selected); },
        .confirmQuestion = [](const i18n::Translations& t, int selected) {
            return t.app().general().import().confirmImportProducts(selected);
        },
        .successText = [](const i18n::Translations& t, int imported) {
            return t.app().general().import().successfullyImportedCount(imported);
        },
        .importFailureText = [](const i18n::Translations& t, const QString& failure) {
            return t.app().general().import().importErrorWithMessage(failure);
        },
        .fetchThrew = [this](const Wording& failure) { showInfoSnackBar(this, failure); }});
}

}  // namespace selvo::ui::import
