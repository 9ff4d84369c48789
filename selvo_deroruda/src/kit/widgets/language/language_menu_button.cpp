#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_bar_actions.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"
#include "selvo_deroruda/src/kit/widgets/language/locale_controller.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidgetAction>

namespace selvo::ui {

namespace {

constexpr double kFlagSize = 22;

// The texts of the scope above; Arabic while the button is not placed yet.
const i18n::Translations& textsOf(const QWidget* widget)
{
    return RootScope::translationsOf(widget);
}

// One row of the language menu: the flag, then the label; primary when selected.
class LanguageMenuRow final : public QWidget {
public:
    LanguageMenuRow(LanguageMenuEntry entry, bool selected, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_entry(std::move(entry)), m_selected(selected), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("languageMenuRow_") + m_entry.code);
        setProperty("selected", selected);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const LanguageMenuEntry& entry() const { return m_entry; }

    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(RootScope::themeOf(this).text.bodyLarge.font());
        return {16 + qRound(kFlagSize * 1.4) + 16 + fm.horizontalAdvance(m_entry.label) + 24, 48};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(6, 2, -6, -2);
        if (m_selected)
            p.fillPath(roundedRect(box, 10), withOpacity(theme.colors.primary, 0.12));
        else if (underMouse() || showsFocusMark(this))
            p.fillPath(roundedRect(box, 10), withOpacity(theme.colors.onSurface, 0.08));

        const Qt::LayoutDirection dir = layoutDirection();
        p.setLayoutDirection(dir);  // leading alignment follows the widget
        const QRectF outer(rect());
        const QRectF flagBox = mirrored(QRectF(16, 0, kFlagSize * 1.4, height()), outer, dir);
        p.setPen(theme.colors.onSurface);
        paintFlag(p, flagBox, m_entry.flag, kFlagSize);

        const double labelX = flagBox.width() + 32;
        const QRectF labelBox = mirrored(QRectF(labelX, 0, width() - labelX - 16, height()), outer, dir);
        QFont font = theme.text.bodyLarge.font();
        p.setFont(font);
        p.setPen(m_selected ? theme.colors.primary : theme.colors.onSurface);
        p.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeading, m_entry.label);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    LanguageMenuEntry m_entry;
    bool m_selected;
    std::function<void()> m_onTap;
};

}  // namespace

LangugeMenuButton::LangugeMenuButton(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("languageMenuButton"));
    setAutoRaise(true);
    setFont(flagFont(kFlagSize));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &LangugeMenuButton::toggleMenu);
    connectController();
    rebuild();
}

std::vector<LanguageMenuEntry> LangugeMenuButton::entries() const
{
    const auto& texts = textsOf(this).appBarActions().language();
    return {
        {QStringLiteral("ar"), texts.arabic(), QString::fromUtf8(kArabicFlag)},
        {QStringLiteral("en"), texts.english(), QString::fromUtf8(kEnglishFlag)},
        {QStringLiteral("fr"), texts.french(), QString::fromUtf8(kFrenchFlag)},
    };
}

QString LangugeMenuButton::currentCode() const
{
    if (m_controller)
        return m_controller->languageCode();
    const RootScope* scope = RootScope::of(this);
    return i18n::languageCode(scope ? scope->language() : Language::ar);
}

LanguageMenuEntry LangugeMenuButton::currentEntry() const
{
    const QString code = currentCode();
    const std::vector<LanguageMenuEntry> all = entries();
    for (const LanguageMenuEntry& entry : all) {
        if (entry.code == code)
            return entry;
    }
    return all.front();
}

QMenu* LangugeMenuButton::menu() const
{
    return m_menu;
}

bool LangugeMenuButton::isMenuOpen() const
{
    return m_menu && m_menu->isVisible();
}

void LangugeMenuButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

void LangugeMenuButton::showEvent(QShowEvent* event)
{
    QToolButton::showEvent(event);
    connectController();
    rebuild();
}

void LangugeMenuButton::connectController()
{
    LocaleController* controller = LocaleController::of(this);
    if (!controller || controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    connect(controller, &LocaleController::changed, this, &LangugeMenuButton::rebuild);
}

void LangugeMenuButton::rebuild()
{
    const QString flag = currentEntry().flag;
    setText(flag);
    setIcon(flagIcon(flag, kFlagSize));  // shown instead of the text where it is not null
    setIconSize(QSize(qRound(kFlagSize), qRound(kFlagSize * 3 / 4)));
    setToolTip(textsOf(this).appBarActions().language().language());
    if (isMenuOpen())
        openMenu();  // rows again, with the new labels and selection
}

void LangugeMenuButton::toggleMenu()
{
    if (isMenuOpen()) {
        m_menu->close();
        return;
    }
    openMenu();
}

void LangugeMenuButton::openMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("languageMenu"));
        // A press on the button while the menu is open only closes it.
        m_menu->setAttribute(Qt::WA_NoMouseReplay);
        // Rounded corners need a see-through window behind them.
        m_menu->setAttribute(Qt::WA_TranslucentBackground);
        m_menu->setWindowFlag(Qt::NoDropShadowWindowHint);
    }
    m_menu->clear();
    const QString code = currentCode();
    for (const LanguageMenuEntry& entry : entries()) {
        auto* action = new QWidgetAction(m_menu);
        const QString rowCode = entry.code;
        action->setDefaultWidget(new LanguageMenuRow(entry, entry.code == code, [this, rowCode] { choose(rowCode); },
                                                     m_menu));
        m_menu->addAction(action);
    }

    const Theme& theme = RootScope::themeOf(this);
    if (RootScope* scope = RootScope::of(this))
        scope->applyTo(m_menu);
    else
        m_menu->setLayoutDirection(layoutDirection());
    m_menu->setStyleSheet(theme.styleSheet()
                          + QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 12px;"
                                           " padding: 6px 0px; }\n")
                                .arg(theme.colors.surfaceContainer.name(), theme.colors.outlineVariant.name()));
    m_menu->adjustSize();

    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = this->screen();
    const QSize screenSize = screen ? screen->availableGeometry().size() : QSize(4096, 4096);
    const QRect placed = menuGeometry(anchor, m_menu->sizeHint(), screenSize, MenuAlignment::bottomLeft,
                                      layoutDirection());
    if (m_menu->isVisible())
        m_menu->setGeometry(placed);
    else
        m_menu->popup(placed.topLeft());
}

void LangugeMenuButton::choose(const QString& code)
{
    if (m_menu)
        m_menu->close();
    // After the current frame: the menu closes before the language switches.
    QPointer<LangugeMenuButton> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, code] {
            if (!self)
                return;
            self->connectController();
            if (self->m_controller)
                self->m_controller->setLocale(code);
        },
        Qt::QueuedConnection);
}

}  // namespace selvo::ui
