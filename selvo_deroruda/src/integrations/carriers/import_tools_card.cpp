// The hub card of the product import tools, and the card maker of the carriers.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"

#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#ifndef SELVO_ECOMANAGER_DEFAULT_URL
#define SELVO_ECOMANAGER_DEFAULT_URL "https://app.ecomanager.dz"
#endif

namespace selvo::ui::integrations {

namespace {

const QColor kImportBlue(0x2196F3);

}  // namespace

QString ecomanagerDefaultBaseUrl()
{
    return QStringLiteral(SELVO_ECOMANAGER_DEFAULT_URL);
}

QWidget* carrierCard(QWidget* parent, CarrierCardLayout blueprint, const Store& store)
{
    return new CarrierCard(std::move(blueprint), store, parent);
}

namespace {

// The import tools' hub card, made again in the new language on a switch.
class ImportToolsCard final : public QWidget {
public:
    ImportToolsCard(Store store, QWidget* parent) : QWidget(parent), m_store(std::move(store))
    {
        setObjectName(QStringLiteral("importToolsCardHolder"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        rebuild();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            rebuild();
    }

private:
    void rebuild()
    {
        QWidget* made = buildCard();
        if (m_card) {
            layout()->removeWidget(m_card);
            m_card->hide();
            m_card->deleteLater();
        }
        m_card = made;
        layout()->addWidget(made);
    }

    QWidget* buildCard()
    {
        QWidget* parent = this;
        const Store& store = m_store;
        const CarrierTexts& texts = carrierTexts(parent);
        const QString title = texts.importToolsTitle();
        const QString text = texts.importToolsLine();
        const QString label = texts.importToolsAction();
        const QString target = QStringLiteral("/stores/") + QString::fromStdString(store.id) + QStringLiteral("/tools/import");
        IntegrationCard::Options options;
        options.logo = new GlyphView(icons::rounded("import_export"), kImportBlue, 56);
        options.content = integrationCardContent(parent, title, text);
        options.key = QStringLiteral("importTools");
        QPointer<QWidget> owner(parent);
        options.onAction = [owner, target] {
            if (Navigation* navigation = owner ? Navigation::of(owner) : nullptr)
                navigation->go(target);
        };
        options.actionLabel = label;
        options.actionIcon = icons::rounded("download");
        options.onTap = [owner, target] {
            if (!owner)
                return;
            QPointer<QWidget> window(owner->window());
            auto panel = std::make_shared<QPointer<QWidget>>();
            auto* content = new PanelContent(
                {.leading = new GlyphView(icons::rounded("import_export"), kImportBlue, 64),
                 .title = carrierWording(&CarrierTexts::importToolsTitle),
                 .subtitle = carrierWording(&CarrierTexts::importToolsLine),
                 .isActive = false,
                 .trailingIcon = icons::rounded("verified"),
                 .actions = {PanelAction{carrierWording(&CarrierTexts::importToolsAction), icons::rounded("download"),
                                         [panel, window, target] {
                                             if (*panel)
                                                 if (Route* route = Route::of(*panel))
                                                     route->dismiss();
                                             if (Navigation* navigation = window ? Navigation::of(window) : nullptr)
                                                 navigation->go(target);
                                         },
                                         false}}});
            content->setObjectName(QStringLiteral("importToolsPanel"));
            *panel = content;
            openPanel(owner, content);
        };
        auto* made = new IntegrationCard(std::move(options), parent);
        made->setObjectName(QStringLiteral("importToolsCard"));
        return made;
    }

    Store m_store;
    QWidget* m_card = nullptr;
};

}  // namespace

QWidget* importToolsCard(QWidget* parent, const Store& store)
{
    return new ImportToolsCard(store, parent);
}

}  // namespace selvo::ui::integrations
