#include "selvo_deroruda/src/integrations/carriers/carrier_card.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// Initials or a glyph on a rounded tint; grey when the company is not in use.
class CarrierMark final : public QWidget {
public:
    CarrierMark(QString letters, std::optional<Glyph> glyph, QColor color, bool vivid, int size, QWidget* parent)
        : QWidget(parent), m_letters(std::move(letters)), m_glyph(std::move(glyph)), m_color(std::move(color)), m_vivid(vivid)
    {
        setObjectName(vivid ? QStringLiteral("carrierLogoVivid") : QStringLiteral("carrierLogoGrey"));
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_vivid ? m_color : QColor(0x9E9E9E);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = ink;
        fill.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, box.width() * 0.25, box.width() * 0.25);
        if (m_glyph) {
            paintGlyph(p, box, *m_glyph, ink, box.height() * 0.64);
            return;
        }
        QFont font = RootScope::themeOf(this).text.titleMedium.withWeight(800).font();
        font.setPixelSize(std::max(10, int(box.height() * (m_letters.size() > 2 ? 0.28 : 0.36))));
        p.setFont(font);
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, m_letters);
    }

private:
    QString m_letters;
    std::optional<Glyph> m_glyph;
    QColor m_color;
    bool m_vivid;
};

}  // namespace

QWidget* carrierMark(QWidget* parent, const QString& letters, const QColor& color, bool vivid, int size)
{
    return new CarrierMark(letters, std::nullopt, color, vivid, size, parent);
}

QWidget* carrierGlyphMark(QWidget* parent, const Glyph& glyph, const QColor& color, bool vivid, int size)
{
    return new CarrierMark({}, glyph, color, vivid, size, parent);
}

void confirmCarrierDisconnect(QWidget* context, const Wording& question, const Store& store, IntegrationsEdit edit,
                              DisconnectMode mode)
{
    QPointer<QWidget> window(context ? context->window() : nullptr);
    QPointer<QWidget> asked(context);
    showConfirmDialog(context, question, [window, asked, store, edit = std::move(edit), mode] {
        // A card rebuilt meanwhile is gone; its window still takes the answer.
        QWidget* target = mode != DisconnectMode::card && asked ? asked.data() : window.data();
        if (target)
            startDetached(disconnectIntegration(target, store, edit, mode));
    });
}

CarrierCard::CarrierCard(CarrierCardLayout blueprint, Store store, QWidget* parent)
    : QWidget(parent), m_blueprint(std::move(blueprint)), m_store(std::move(store))
{
    setObjectName(m_blueprint.name + QStringLiteral("Card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

bool CarrierCard::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_placed) {
        // Built before it was placed under the window: the texts of the window's language now.
        m_placed = true;
        if (RootScope::of(this) != m_builtIn)
            rebuild();
    }
    if (event->type() == QEvent::Polish && !m_following) {
        if (ReraviriStoresBloc* holder = ReraviriStoresBloc::of(this)) {
            m_following = true;
            connect(holder, &ReraviriStoresBloc::stateChanged, this, [this](const ReraviriStoresState& state) {
                if (state.store)
                    follow(*state.store);
            });
            if (holder->state().store)
                follow(*holder->state().store);
        }
    }
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    return QWidget::event(event);
}

void CarrierCard::follow(const Store& store)
{
    if (store.id != m_store.id)
        return;
    const bool changed = m_blueprint.state(store.integrations) != m_shown;
    m_store = store;
    if (changed)
        rebuild();
}

void CarrierCard::rebuild()
{
    const CarrierView view = m_blueprint.view(this);
    m_builtIn = RootScope::of(this);
    m_shown = m_blueprint.state(m_store.integrations);
    IntegrationCard::Options options;
    options.logo = m_blueprint.logo(nullptr, m_shown, 48);
    options.content = integrationCardContent(this, view.title, view.description);
    options.key = m_blueprint.name;
    QPointer<CarrierCard> self(this);
    if (!m_shown.connected) {
        options.onAction = [self, run = view.connect.run] {
            if (self)
                run(self, self->m_store);
        };
        options.actionLabel = view.connect.label;
        options.actionIcon = view.connect.icon;
    } else {
        QList<QWidget*> buttons;
        for (const CarrierAction& action : view.connected) {
            if (!action.onCard)
                continue;
            buttons.append(integrationIconButton(this, action.icon, action.tooltip, action.tonal,
                                                 objectName() + action.name, [self, run = action.run] {
                                                     if (self)
                                                         run(self, self->m_store);
                                                 }));
        }
        options.trailing = integrationTrailingRow(this, buttons);
    }
    options.onTap = [self] {
        if (!self)
            return;
        if (self->m_blueprint.openPanel)
            self->m_blueprint.openPanel(self, self->m_store);
        else
            openCarrierPanel(self, self->m_blueprint, self->m_store);
    };
    auto* card = new IntegrationCard(std::move(options), this);
    if (m_card) {
        layout()->removeWidget(m_card);
        m_card->hide();
        m_card->deleteLater();
    }
    m_card = card;
    layout()->addWidget(card);
}

CarrierPanelBody::CarrierPanelBody(std::string storeId, Build build, const QString& name)
    : m_storeId(std::move(storeId)), m_build(std::move(build))
{
    setObjectName(name);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

std::optional<Store> CarrierPanelBody::currentStore() const
{
    return m_holder ? m_holder->state().store : std::nullopt;
}

bool CarrierPanelBody::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_holder) {
        m_holder = ReraviriStoresBloc::of(this);
        if (m_holder)
            connect(m_holder, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }
    if (event->type() == QEvent::LanguageChange && m_holder)
        render();
    return QWidget::event(event);
}

void CarrierPanelBody::render()
{
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    const std::optional<Store> current = currentStore();
    if (!current || current->id != m_storeId) {
        auto* logo = new SelvoAnimatedLogo(this);
        logo->setObjectName(objectName() + QStringLiteral("Waiting"));
        logo->setFixedSize(36, 36);
        m_content = logo;
        m_layout->addWidget(logo, 1, Qt::AlignCenter);
        return;
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    m_build(this, column, *current);
    column->addStretch(1);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    m_content = scroll;
    m_layout->addWidget(scroll);
}

Wording carrierViewWording(const CarrierCardLayout& blueprint, QPointer<QWidget> window, QString shown,
                           std::function<QString(const CarrierView&)> pick)
{
    return [makeView = blueprint.view, window = std::move(window), shown = std::move(shown),
            pick = std::move(pick)](const i18n::Translations&) { return window ? pick(makeView(window)) : shown; };
}

void openCarrierPanel(QWidget* context, const CarrierCardLayout& blueprint, const Store& store)
{
    const CarrierView view = blueprint.view(context);
    const CarrierState state = blueprint.state(store.integrations);
    QPointer<QWidget> window(context->window());
    const auto reread = [&blueprint, window](QString shown, std::function<QString(const CarrierView&)> pick) {
        return carrierViewWording(blueprint, window, std::move(shown), std::move(pick));
    };
    QList<PanelAction> actions;
    // The chips read the panel through a pointer that outlives this function.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto chipOf = [&](const CarrierAction& action, Wording label) {
        actions.append(PanelAction{std::move(label), action.icon,
                                   [holder, window, store, run = action.run] {
                                       if (*holder)
                                           if (Route* route = Route::of(*holder))
                                               route->dismiss();
                                       if (window)
                                           run(window, store);
                                   },
                                   action.destructive});
    };
    const auto connectLabel = [](const CarrierView& v) { return v.panelConnectLabel.isEmpty() ? v.connect.label : v.panelConnectLabel; };
    if (!state.connected) {
        chipOf(view.connect, reread(connectLabel(view), connectLabel));
    } else {
        for (std::size_t i = 0; i < view.connected.size(); ++i)
            if (view.connected[i].onPanel)
                chipOf(view.connected[i], reread(view.connected[i].label, [i](const CarrierView& v) {
                           return i < v.connected.size() ? v.connected[i].label : QString();
                       }));
    }
    const CarrierState logoState = view.panelLogoFollowsState ? state : CarrierState{true, true};
    auto* content = new PanelContent({.leading = blueprint.logo(nullptr, logoState, 64),
                                .title = reread(view.title, [](const CarrierView& v) { return v.title; }),
                                .subtitle = reread(view.description, [](const CarrierView& v) { return v.description; }),
                                .isActive = state.active,
                                .trailingIcon = view.panelIcon,
                                .actions = actions});
    content->setObjectName(blueprint.name + QStringLiteral("Panel"));
    *holder = content;
    openPanel(context, content);
}

}  // namespace selvo::ui::integrations
