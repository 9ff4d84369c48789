#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_modifiers.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_rules.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

namespace selvo::ui {

using modifiers::IntegrationRow;

namespace {

modifiers::IntegrationTexts integrationTextsIn(const i18n::Translations& t)
{
    const auto& e = t.merchantStoreProductsCreateView();
    const auto& a = t.app().integrations();
    return {.metaPixel = a.metaPixel().metaPixel(),
            .tiktokPixel = a.tiktokPixel().tikTokPixel(),
            .googleSheets = a.googleSheets().googleSheets(),
            .paymentMethod = e.paymentMethod().paymentMethod(),
            .noPixelEnabled = e.integrations().noPixelEnabled(),
            .notSpecified = e.integrations().googleSheets().notSpecified(),
            .sheet = e.integrations().googleSheets().sheet(),
            .sheetName = e.integrations().googleSheets().sheetName(),
            .disabled = e.paymentMethod().disabled(),
            .enabledDefault = e.paymentMethod().enabledDefault(),
            .enabledWith = [&e](const QString& methods) { return e.paymentMethod().enabled(methods); }};
}

}  // namespace

modifiers::IntegrationTexts integrationTexts(const QObject* context)
{
    return integrationTextsIn(editorTexts(context));
}

namespace {

struct RowTexts {
    QString title, setup, remove, confirmTitle, confirmMessage;
    const char* icon;
};

class IntegrationsPanel final : public QWidget {
public:
    IntegrationsPanel(ProductEditorModel& model, std::shared_ptr<const ProductToolsSeams> seams)
        : m_model(model), m_seams(std::move(seams))
    {
        setObjectName(QStringLiteral("integrationsPanel"));
        m_column = new QVBoxLayout(this);
        m_column->setSpacing(10);
        connect(&m_model, &ProductEditorModel::changed, this, &IntegrationsPanel::rebuild);
    }

    void rebuild()
    {
        retireLayoutItems(m_column);
        const Theme& theme = RootScope::themeOf(this);
        auto* header = new QWidget(this);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(4, 0, 4, 4);
        headerRow->addWidget(new GlyphView(icons::rounded("extension"), theme.colors.primary, 24, header));
        auto* title = new QLabel(header);
        showWording(title, [](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().editor().integrations();
        }, this);
        QFont bold = title->font();
        bold.setBold(true);
        bold = withScaledSize(bold, 1.15);
        title->setFont(bold);
        headerRow->addWidget(title);
        headerRow->addWidget(new FeBadge(
            [](const i18n::Translations& t) { return t.merchantStoreProductsCreateView().editor().optional(); },
            theme.colors.primary, header));
        headerRow->addStretch();
        m_column->addWidget(header);
        for (IntegrationRow row : modifiers::kIntegrationRows)
            m_column->addWidget(buildRow(row));
        m_column->addStretch();
    }

private:
    RowTexts textsOf(IntegrationRow row) const { return textsIn(editorTexts(this), row); }

    static RowTexts textsIn(const i18n::Translations& texts, IntegrationRow row)
    {
        const auto& e = texts.merchantStoreProductsCreateView();
        const auto& a = texts.app().integrations();
        switch (row) {
        case IntegrationRow::metaPixel:
            return {a.metaPixel().metaPixel(), e.integrations().metaPixel().setupMetaPixel(),
                    e.integrations().metaPixel().deleteMetaPixel(), e.deleteConfirm().metaPixel().confirmDeletion(),
                    e.deleteConfirm().metaPixel().confirmDeleteMetaPixelSettingsFor(), "ads_click"};
        case IntegrationRow::tiktokPixel:
            return {a.tiktokPixel().tikTokPixel(), e.integrations().tiktokPixel().setupTikTokPixel(),
                    e.integrations().tiktokPixel().deleteTikTokPixel(), e.deleteConfirm().tiktokPixel().confirmDeletion(),
                    e.deleteConfirm().tiktokPixel().confirmDeleteTikTokPixelSettingsFor(), "music_note"};
        case IntegrationRow::googleSheets:
            return {a.googleSheets().googleSheets(), e.integrations().googleSheets().setupGoogleSheets(),
                    e.integrations().googleSheets().deleteGoogleSheets(), e.deleteConfirm().googleSheets().confirmDeletion(),
                    e.deleteConfirm().googleSheets().confirmDeleteGoogleSheetsSettingsFor(), "table_chart"};
        case IntegrationRow::paymentMethod:
            return {e.paymentMethod().paymentMethod(), e.paymentMethod().setupPaymentMethod(),
                    e.paymentMethod().deletePaymentMethodSettings(), e.paymentMethod().deletePaymentMethodSettings(),
                    e.paymentMethod().confirmDeletePaymentMethodSettingsFor(), "payments"};
        }
        return {};
    }

    static QString keyOf(IntegrationRow row)
    {
        switch (row) {
        case IntegrationRow::metaPixel: return QStringLiteral("metaPixel");
        case IntegrationRow::tiktokPixel: return QStringLiteral("tiktokPixel");
        case IntegrationRow::googleSheets: return QStringLiteral("googleSheets");
        case IntegrationRow::paymentMethod: return QStringLiteral("paymentMethod");
        }
        return {};
    }

    QWidget* buildRow(IntegrationRow row)
    {
        const Theme& theme = RootScope::themeOf(this);
        const RowTexts texts = textsOf(row);
        const std::optional<IntegrationsData>& record = m_model.values().integrationsData;
        const bool configured = modifiers::isConfigured(record, row);
        const QString key = keyOf(row);
        auto* card = new SelvoCard(SelvoCard::Options{.onTap = [this, row] { open(row); }}, this);
        card->setObjectName(key + QStringLiteral("Row"));
        tapOnKeys(card, [this, row] { open(row); });  // a set integration opens only here: its button removes it
        card->setCursor(Qt::PointingHandCursor);
        card->contentLayout()->setContentsMargins(12, 10, 8, 10);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        // Google keeps its colours; the others are greyed out until set.
        const bool coloured = configured || row == IntegrationRow::googleSheets;
        auto* logo = new GlyphView(icons::rounded(texts.icon), coloured ? theme.colors.primary : theme.colors.outline, 28, card);
        logo->setFixedSize(48, 48);
        logo->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                .arg((coloured ? theme.colors.primaryContainer : theme.colors.surfaceContainerHigh).name()));
        line->addWidget(logo, 0, Qt::AlignTop);
        auto* texts_ = new QVBoxLayout;
        texts_->setSpacing(2);
        auto* titleRow = new QHBoxLayout;
        auto* title = new QLabel(card);
        showInLanguage(title, this, [title, row](const i18n::Translations& t) { title->setText(textsIn(t, row).title); });
        title->setObjectName(key + QStringLiteral("Title"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        alignToLayout(title);
        titleRow->addWidget(title, 1);
        auto* status = new GlyphView(icons::rounded(configured ? "check_circle" : "radio_button_unchecked"),
                                     configured ? theme.colors.primary : theme.colors.outline, 20, card);
        status->setObjectName(key + (configured ? QStringLiteral("Configured") : QStringLiteral("NotConfigured")));
        titleRow->addWidget(status);
        texts_->addLayout(titleRow);
        const std::optional<QString> subtitle = modifiers::rowSubtitle(record, row, integrationTexts(this));
        if (subtitle) {
            auto* label = new QLabel(card);
            showInLanguage(label, this, [label, record, row](const i18n::Translations& t) {
                label->setText(modifiers::rowSubtitle(record, row, integrationTextsIn(t)).value_or(QString()));
            });
            label->setObjectName(key + QStringLiteral("Subtitle"));
            label->setForegroundRole(QPalette::PlaceholderText);
            label->setWordWrap(true);
            alignToLayout(label);
            texts_->addWidget(label);
        }
        line->addLayout(texts_, 1);
        auto* button = new QToolButton(card);
        button->setObjectName(key + (configured ? QStringLiteral("Delete") : QStringLiteral("Setup")));
        button->setAutoRaise(true);
        showInLanguage(button, this, [button, row, configured](const i18n::Translations& t) {
            const RowTexts now = textsIn(t, row);
            button->setToolTip(configured ? now.remove : now.setup);
        });
        button->setIcon(glyphIcon(icons::rounded(configured ? "delete" : "add_circle"),
                                  configured ? theme.colors.error : theme.colors.primary, 20));
        connect(button, &QToolButton::clicked, this, [this, row, configured] {
            if (configured)
                remove(row);
            else
                open(row);
        });
        line->addWidget(button, 0, Qt::AlignVCenter);
        card->contentLayout()->addLayout(line);
        return card;
    }

    template <typename T>
    QCoro::Task<> openDialog(const ProductToolsSeams::IntegrationDialog<T>& dialog, std::optional<T> IntegrationsData::*member,
                             T start)
    {
        const std::optional<IntegrationsData>& record = m_model.values().integrationsData;
        T value = record && (*record).*member ? *((*record).*member) : start;
        QPointer<IntegrationsPanel> self(this);
        ProductEditorModel* model = &m_model;
        auto onSave = [self, model, member](T saved) -> QCoro::Task<> {
            model->edit([&](ProductEditorValues& v) {
                IntegrationsData next = v.integrationsData.value_or(IntegrationsData{});
                next.*member = std::move(saved);
                v.integrationsData = std::move(next);
            });
            co_return;
        };
        co_await dialog(this, std::move(value), onSave);
    }

    QCoro::Task<> open(IntegrationRow row)
    {
        const ProductToolsSeams* seams = m_seams.get();
        const bool available = seams
                               && (row == IntegrationRow::metaPixel     ? bool(seams->metaPixelDialog)
                                   : row == IntegrationRow::tiktokPixel ? bool(seams->tiktokPixelDialog)
                                   : row == IntegrationRow::googleSheets ? bool(seams->googleSheetsDialog)
                                                                         : bool(seams->paymentMethodDialog));
        if (!available) {
            showInfoSnackBar(this, [](const i18n::Translations& t) {
                return t.merchantStoreProductsCreateView().editor().notAvailableYet();
            });
            co_return;
        }
        std::shared_ptr<const ProductToolsSeams> keep = m_seams;
        switch (row) {
        case IntegrationRow::metaPixel: {
            auto opening = openDialog(keep->metaPixelDialog, &IntegrationsData::metaPixelData, MetaPixelData{.enabled = true});
            co_await std::move(opening);
            break;
        }
        case IntegrationRow::tiktokPixel: {
            auto opening =
                openDialog(keep->tiktokPixelDialog, &IntegrationsData::tiktokPixelData, TiktokPixelData{.enabled = true});
            co_await std::move(opening);
            break;
        }
        case IntegrationRow::googleSheets: {
            const QString storeId = m_model.storeId();
            const auto& record = m_model.values().integrationsData;
            const bool stored = record && record->googleSheetsData;
            ProductToolsSeams::IntegrationDialog<GoogleSheetsData> withStore =
                [keep, storeId, stored](QWidget* context, GoogleSheetsData value,
                                        std::function<QCoro::Task<>(GoogleSheetsData)> onSave) {
                    std::optional<GoogleSheetsData> start;
                    if (stored)
                        start = std::move(value);
                    return keep->googleSheetsDialog(context, std::move(start), std::move(onSave), storeId);
                };
            auto opening = openDialog(withStore, &IntegrationsData::googleSheetsData, GoogleSheetsData{.enabled = true});
            co_await std::move(opening);
            break;
        }
        case IntegrationRow::paymentMethod: {
            auto opening = openDialog(keep->paymentMethodDialog, &IntegrationsData::paymentMethodData,
                                      PaymentMethodData{.enabled = true});
            co_await std::move(opening);
            break;
        }
        }
    }

    QCoro::Task<> remove(IntegrationRow row)
    {
        QPointer<IntegrationsPanel> self(this);
        auto asking = askToConfirm(
            this, [row](const i18n::Translations& t) { return textsIn(t, row).confirmTitle; },
            [row](const i18n::Translations& t) { return textsIn(t, row).confirmMessage; },
            [](const i18n::Translations& t) { return t.g().cancel(); },
            [](const i18n::Translations& t) { return t.g().deleteLabel(); }, true);
        const bool yes = co_await std::move(asking);
        if (!self || !yes)
            co_return;
        m_model.edit([row](ProductEditorValues& v) { v.integrationsData = modifiers::withoutMember(v.integrationsData, row); });
    }

    ProductEditorModel& m_model;
    std::shared_ptr<const ProductToolsSeams> m_seams;
    QVBoxLayout* m_column;
};

}  // namespace

void showIntegrationsPanel(QWidget* context, ProductEditorModel& model, std::shared_ptr<const ProductToolsSeams> seams)
{
    auto* panel = new IntegrationsPanel(model, std::move(seams));
    layOutInDirectionOf(panel, context);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(panel);
    openPanel(context, new StandardPanelContent(scroll, {.mode = PanelMode::automatic, .frosted = false}));
    panel->rebuild();
}

QString integrationsSummaryOf(const QObject* context, const ProductEditorModel& model)
{
    return modifiers::integrationsSummary(model.values().integrationsData, integrationTexts(context));
}

}  // namespace selvo::ui
