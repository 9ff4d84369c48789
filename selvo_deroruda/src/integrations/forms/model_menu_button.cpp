#include "selvo_deroruda/src/integrations/forms/model_menu_button.h"

#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace selvo::ui::integrations {

namespace {

QLabel* line(const QString& text, const QFont& font, const QColor& color, QWidget* parent, bool elide = true)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (elide)
        label->setText(elidedInOwnDirection(QFontMetricsF(font), text, 320));
    else
        label->setText(text);
    return label;
}

// One item of a model menu: the radio mark, the name (bolder when marked) and
// the id or description below it, with the "New" badge for a new model.
class ModelMenuRow final : public QWidget {
public:
    ModelMenuRow(const ModelMenuItem& item, bool catalogue, QAction* action, QWidget* parent)
        : QWidget(parent), m_action(action)
    {
        setObjectName(QStringLiteral("modelMenuRow"));
        setMouseTracking(true);
        const Theme& theme = RootScope::themeOf(parent);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 16, 6);
        row->setSpacing(10);
        auto* mark = new GlyphView(icons::rounded(item.checked ? "radio_button_checked" : "radio_button_unchecked"),
                                   item.checked ? theme.colors.primary : theme.colors.onSurfaceVariant, 18, this);
        mark->setObjectName(item.checked ? QStringLiteral("modelMarkOn") : QStringLiteral("modelMarkOff"));
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(mark, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(line(item.name, theme.text.bodyMedium.withWeight(item.checked ? 700 : 500).font(),
                             theme.colors.onSurface, this));
        if (item.isNew) {
            auto* badge = line(formTexts(parent).newModel(), theme.text.labelSmall.withWeight(600).font(),
                               theme.colors.primary, this);
            badge->setObjectName(QStringLiteral("modelNewBadge"));
            head->addWidget(badge);
        }
        head->addStretch(1);
        texts->addLayout(head);
        const QString below = catalogue ? item.id : item.description;
        if (!below.isEmpty()) {
            QLabel* second = line(below, theme.text.bodySmall.font(), theme.colors.onSurfaceVariant, this, catalogue);
            if (!catalogue) {
                second->setWordWrap(true);
                second->setMaximumHeight(QFontMetrics(second->font()).lineSpacing() * 2 + 2);
                second->setMaximumWidth(340);
            }
            texts->addWidget(second);
        }
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_action)
            m_action->trigger();
    }
    void enterEvent(QEnterEvent*) override { setBackground(true); }
    void leaveEvent(QEvent*) override { setBackground(false); }

private:
    void setBackground(bool hovered)
    {
        setAutoFillBackground(hovered);
        QPalette p = palette();
        p.setColor(QPalette::Window, RootScope::themeOf(this).colors.surfaceContainerHighest);
        setPalette(p);
    }
    QPointer<QAction> m_action;
};

}  // namespace

ModelMenuButton::ModelMenuButton(Glyph icon, ModelMenuPlan plan, std::function<void(const QString&)> onPick,
                                 QWidget* parent)
    : QPushButton(parent), m_plan(std::move(plan)), m_onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("modelMenuButton"));
    setProperty("variant", QStringLiteral("outlined"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 12, 8);
    row->setSpacing(12);
    auto* glyph = new GlyphView(icon, theme.colors.primary, 22, this);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glyph);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* name = line(m_plan.shown.name, theme.text.bodyMedium.withWeight(500).font(), theme.colors.onSurface, this);
    name->setObjectName(QStringLiteral("modelShownName"));
    texts->addWidget(name);
    if (m_plan.kind == ModelMenuPlan::Kind::catalogue) {
        QLabel* id = line(m_plan.shown.id, theme.text.bodySmall.font(), theme.colors.onSurfaceVariant, this);
        id->setObjectName(QStringLiteral("modelShownId"));
        texts->addWidget(id);
    }
    if (!m_plan.shown.description.isEmpty())
        texts->addWidget(line(m_plan.shown.description, theme.text.bodySmall.font(), theme.colors.onSurfaceVariant, this));
    row->addLayout(texts, 1);
    m_arrow = new GlyphView(icons::rounded("arrow_drop_down"), theme.colors.onSurfaceVariant, 22, this);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_arrow);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_menu && m_menu->isVisible())
            m_menu->close();
        else
            openMenu();
    });
}

QMenu* ModelMenuButton::menu() const
{
    return m_menu.data();
}

QSize ModelMenuButton::sizeHint() const
{
    const QSize own = QPushButton::sizeHint();
    return layout() ? QSize(own.width(), std::max(own.height(), layout()->sizeHint().height())) : own;
}

void ModelMenuButton::setInteractive(bool interactive, const QString& whyNot)
{
    m_interactive = interactive;
    setEnabled(interactive);
    setToolTip(interactive ? QString() : whyNot);
    // Its lines keep their own colours: the whole button fades as the kit's disabled controls do.
    if (interactive) {
        setGraphicsEffect(nullptr);
    } else if (!graphicsEffect()) {
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(0.38);
        setGraphicsEffect(faded);
    }
}

void ModelMenuButton::setArrow(bool up)
{
    static_cast<GlyphView*>(m_arrow)->setGlyph(icons::rounded(up ? "arrow_drop_up" : "arrow_drop_down"));
}

void ModelMenuButton::fill(QMenu* menu, const ModelMenuGroup& group)
{
    const bool catalogue = m_plan.kind == ModelMenuPlan::Kind::catalogue;
    for (const ModelMenuItem& item : group.items) {
        auto* action = new QWidgetAction(menu);
        action->setObjectName(QStringLiteral("model-") + item.id);
        action->setText(item.name);
        action->setCheckable(true);
        action->setChecked(item.checked);
        action->setData(item.id);
        action->setDefaultWidget(new ModelMenuRow(item, catalogue, action, this));
        QPointer<ModelMenuButton> self(this);
        const QString id = item.id;
        connect(action, &QAction::triggered, this, [self, id] {
            if (!self)
                return;
            if (self->m_menu)
                self->m_menu->close();
            // The owner rebuilds its menus (and this button) on a pick.
            auto pick = self->m_onPick;
            if (pick)
                pick(id);
        });
        menu->addAction(action);
    }
}

void ModelMenuButton::openMenu()
{
    if (!m_interactive || m_plan.kind == ModelMenuPlan::Kind::disabled)
        return;
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("modelMenu"));
    if (m_plan.kind == ModelMenuPlan::Kind::catalogue) {
        for (const ModelMenuGroup& group : m_plan.groups) {
            QMenu* sub = m_menu->addMenu(group.title);
            sub->setObjectName(QStringLiteral("modelProvider-") + group.title);
            fill(sub, group);
        }
    } else if (!m_plan.groups.empty()) {
        fill(m_menu, m_plan.groups.front());
    }
    connect(m_menu, &QMenu::aboutToHide, this, [this] { setArrow(false); });
    setArrow(true);
    // Hung from the button's start edge: the right one right to left.
    QWidget* top = window();
    const QRect anchor(mapTo(top, QPoint(0, 0)), size());
    const QRect placed = menuGeometry(anchor, m_menu->sizeHint(), top->size(), MenuAlignment::bottomLeft, layoutDirection());
    keepAnchorPress(m_menu, this);
    m_menu->popup(top->mapToGlobal(placed.topLeft()));
}

}  // namespace selvo::ui::integrations
