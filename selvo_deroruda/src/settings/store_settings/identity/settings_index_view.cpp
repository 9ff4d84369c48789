#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_helper.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_parts.h"
#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_edits.h"
#include "selvo_deroruda/src/settings/store_settings/identity/store_address_dialog.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/store_qr_code_dialog.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace selvo::ui::store_settings {

namespace {

// The index: a floating bar over a 600-wide scrolling column that shows the
// route's store as the stores holder has it, row values updated in place.
class StoreSettingsIndexView final : public QWidget {
public:
    StoreSettingsIndexView(QString storeId, StoreSettingsCallsRef calls, QWidget* parent)
        : QWidget(parent), m_storeId(std::move(storeId)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("storeSettingsIndex"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        std::tie(m_stack, m_scroll) = settingsLoadingStack(this, QStringLiteral("settingsIndexScroll"));
        outer->addWidget(m_stack);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_stores || !RootScope::of(this))
            return;
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        new ScrollGradientOverlay(m_scroll);
        buildBar();
        buildColumn();
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeBar();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::LanguageChange || !m_stores)
            return;
        delete m_bar;
        buildBar();
        buildColumn();
        m_shown.reset();
        render();
    }

private:
    [[nodiscard]] const Store* store() const { return m_writer ? m_writer->store() : nullptr; }

    void buildBar()
    {
        const auto& texts = RootScope::translationsOf(this);
        m_bar = new QWidget(this);
        m_bar->setObjectName(QStringLiteral("settingsIndexBar"));
        auto* row = new QHBoxLayout(m_bar);
        row->setContentsMargins(16, 8, 16, 8);
        auto* backCard = new SelvoCard({.radius = 20}, m_bar);
        auto* back = new QToolButton(backCard);
        back->setObjectName(QStringLiteral("settingsIndexBack"));
        back->setAutoRaise(true);
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 22));
        back->setIconSize(QSize(22, 22));
        back->setFixedSize(40, 40);
        // The sidebar opens the index in place: with nothing to pop, back is the store's overview.
        connect(back, &QToolButton::clicked, this, [this] {
            Navigation* navigation = Navigation::of(this);
            if (!navigation)
                return;
            if (navigation->canPop())
                navigation->pop();
            else
                navigation->go(QStringLiteral("/stores/") + m_storeId);
        });
        backCard->contentLayout()->addWidget(back);
        row->addWidget(backCard, 0, Qt::AlignVCenter);
        row->addStretch(1);
        auto* titleCard = new SelvoCard({.radius = 20}, m_bar);
        titleCard->setFixedHeight(40);
        titleCard->contentLayout()->setContentsMargins(20, 0, 20, 0);
        auto* title = settingsLabel(texts.settingsView().storeSettings(), 16, 700, titleCard);
        title->setObjectName(QStringLiteral("settingsIndexTitle"));
        title->setAlignment(Qt::AlignCenter);
        titleCard->contentLayout()->addWidget(title);
        row->addWidget(titleCard, 0, Qt::AlignVCenter);
        row->addStretch(1);
        row->addSpacing(40);  // balances the back button, so the title stays centred
        m_bar->show();
        placeBar();
    }
    void placeBar()
    {
        if (m_bar) {
            m_bar->setGeometry(0, 0, width(), 56);
            m_bar->raise();
        }
    }

    void buildColumn()
    {
        auto* inner = new QWidget;
        inner->setAutoFillBackground(false);
        auto* centre = new QHBoxLayout(inner);
        centre->setContentsMargins(0, 0, 0, 0);
        auto* column = new QWidget(inner);
        column->setMaximumWidth(600);
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(16, 56 + 16, 16, 16);
        layout->setSpacing(12);
        centre->addStretch(1);
        centre->addWidget(column, 1000);
        centre->addStretch(1);
        m_scroll->setWidget(inner);  // under the window first, so the parts read its texts and theme
        m_parts = buildIndexParts(layout, column, indexActions());
    }

    IndexActions indexActions()
    {
        IndexActions a;
        a.push = [this](const QString& path) {
            if (Navigation* navigation = Navigation::of(this))
                navigation->push(QStringLiteral("/stores/%1/settings/%2").arg(m_storeId, path));
        };
        a.changeImages = [this] {
            if (const Store* s = store())
                editImages(this, m_writer, *s);
        };
        a.editText = [this](StoreTextField field) {
            if (const Store* s = store())
                editStoreText(this, m_writer, *s, field);
        };
        a.editTagline = [this] {
            if (const Store* s = store())
                editTagline(this, m_writer, *s);
        };
        a.editLocation = [this] {
            if (const Store* s = store())
                showStoreAddressDialog(this, m_writer, s->address);
        };
        a.removeDomain = [this] { removeDomain(this, m_writer); };
        a.openDomain = [this] { openDomain(); };
        a.showQrCode = [this] {
            if (const Store* s = store())
                showStoreQRCodeDisplayDialog(this, m_storeId, QString::fromStdString(s->name));
        };
        a.restartSetup = [this] {
            if (const Store* s = store())
                restartSetup(this, *s);
        };
        a.localeEditor = [this](LocaleEditor editor) {
            auto* content = new QWidget;
            auto* box = new QVBoxLayout(content);
            box->setContentsMargins(16, 16, 16, 16);
            box->addWidget(createLocaleEditor(editor, m_calls, content));
            openPanel(this, new StandardPanelContent(content, {.mode = PanelMode::automatic}));
        };
        return a;
    }

    void openDomain()
    {
        const Store* s = store();
        if (!s)
            return;
        const std::optional<QUrl> url = customDomainUrl(*s);
        if (!url)
            return;
        openLinkOrTell(this, *url, {.failure = RootScope::translationsOf(this).settingsView().domain().errorOpeningLink()});
    }

    // Both steps take the store shown when the tile was pressed; a refused
    // reset shows its error and opens nothing.
    static QCoro::Task<> restartSetup(QWidget* context, Store store)
    {
        QPointer<QWidget> view(context);
        try {
            auto reset = StoreOnboardingHelper::resetOnboarding(store, context);
            co_await std::move(reset);
        } catch (...) {
            if (view)
                showWriteFailure(view, std::current_exception());
            co_return;
        }
        if (!view)
            co_return;
        auto guide = StoreOnboardingHelper::showOnboardingManually(view, std::move(store), {});
        co_await std::move(guide);
    }

    void render()
    {
        const Store* s = store();
        m_stack->setCurrentIndex(s ? 1 : 0);
        if (m_bar)
            m_bar->setVisible(s != nullptr);
        if (!s || (m_shown && *m_shown == *s))
            return;
        m_shown = *s;
        renderIndexParts(m_parts, *s, this);
    }

    QString m_storeId;
    StoreSettingsCallsRef m_calls;
    QPointer<ReraviriStoresBloc> m_stores;
    StoreSettingsWriter* m_writer = nullptr;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QWidget* m_bar = nullptr;
    IndexParts m_parts;
    std::optional<Store> m_shown;
};

}  // namespace

QWidget* createStoreSettingsIndexPage(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent)
{
    return new StoreSettingsIndexView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
