#include "selvo_deroruda/src/kit/widgets/language/first_time_setup.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"
#include "selvo_deroruda/src/kit/widgets/language/language_chooser_parts.h"
#include "selvo_deroruda/src/kit/widgets/language/locale_controller.h"
#include "selvo_deroruda/src/kit/widgets/language/typing_greeting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcFirstStart, "selvo.ui.firstStart")

struct LanguageOption {
    const char* code;
    const char* flag;
    const char* nativeName;
    const char* englishName;
};

constexpr LanguageOption options[] = {
    {"ar", kArabicFlag, "العربية", "Arabic"},
    {"en", kEnglishFlag, "English", "English"},
    {"fr", kFrenchFlag, "Français", "French"},
};

constexpr double kEntranceMs = 740;
constexpr double kHeaderEndMs = 680;
constexpr int kColumnWidth = 400;
constexpr int kSpace = 24;

double interval(double t, double beginMs, double endMs)
{
    const double begin = std::clamp(beginMs / kEntranceMs, 0.0, 1.0);
    const double end = std::clamp(endMs / kEntranceMs, 0.0, 1.0);
    if (t <= begin)
        return 0;
    if (t >= end)
        return 1;
    return Curve::easeOutCubic((t - begin) / (end - begin));
}

}  // namespace

const QStringList& FirstTimeLanguageDialog::greetings()
{
    static const QStringList list = {
        QStringLiteral("مرحباً"),          QStringLiteral("Hello"),
        QStringLiteral("Bonjour"),         QStringLiteral("السلامُ عَليكم"),
        QStringLiteral("How'r ya?"),       QStringLiteral("Comment ça va?"),
        QStringLiteral("صافا فراري"),      QStringLiteral("How's it going?"),
        QStringLiteral("Mais c'est bien?"), QStringLiteral("واش راك تستنى"),
        QStringLiteral("What's up?"),      QStringLiteral("Qu'est-ce que c'est?"),
        QStringLiteral("موجود"),           QStringLiteral("What's up?"),
        QStringLiteral("Qu'est-ce que c'est?"),
    };
    return list;
}

double FirstTimeLanguageDialog::headerEntrance(double t)
{
    return interval(t, 0, kHeaderEndMs);
}

double FirstTimeLanguageDialog::cardEntrance(int index, double t)
{
    return interval(t, 360 + 70 * index, 600 + 70 * index);
}

FirstTimeLanguageDialog::FirstTimeLanguageDialog(PreferencesStore* store, std::function<void()> onComplete,
                                                 QWidget* parent)
    : QWidget(parent), m_store(store), m_onComplete(std::move(onComplete))
{
    setObjectName(QStringLiteral("firstTimeLanguageDialog"));
    const Theme& theme = RootScope::themeOf(parent);
    m_enter = new Animation(RootScope::clockOf(parent), milliseconds(qRound(kEntranceMs)), Curve::linear, this);
    connect(m_enter, &Animation::changed, this, &FirstTimeLanguageDialog::applyEntrance);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("languageChooserScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    auto* page = new QWidget(this);  // under the scope from the start: the greeting takes its clock
    page->setObjectName(QStringLiteral("languageChooserPage"));
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kSpace, kSpace, kSpace, kSpace);
    column->setSpacing(0);
    column->addStretch(1);

    m_greeting = new TypingGreetingWidget(greetings(), theme.text.headlineSmall.withWeight(700), page);
    m_greeting->setMaximumWidth(kColumnWidth - 2 * kSpace);
    m_greeting->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_greeting, 0, Qt::AlignHCenter);
    column->addSpacing(kSpace);

    for (const LanguageOption& option : options) {
        const QString code = QString::fromLatin1(option.code);
        auto* card = new LanguageOptionCard(QString::fromUtf8(option.flag), QString::fromUtf8(option.nativeName),
                                            QString::fromUtf8(option.englishName),
                                            [this, code] { selectLanguage(code); });
        card->setObjectName(QStringLiteral("languageOption_") + code);
        auto* slot = new SlideUpCard(card, page);
        slot->setMaximumWidth(kColumnWidth - 2 * kSpace);
        card->setMaximumWidth(kColumnWidth - 2 * kSpace);
        column->addWidget(slot, 0, Qt::AlignHCenter);
        column->addSpacing(12);
        m_slots.push_back(slot);
        m_cards.push_back(card);
        card->installEventFilter(this);
    }
    column->addStretch(1);
    scroll->setWidget(page);
    applyEntrance();
}

double FirstTimeLanguageDialog::entranceProgress() const
{
    return m_enter->raw();
}

void FirstTimeLanguageDialog::applyEntrance()
{
    const double t = m_enter->raw();
    const double header = headerEntrance(t);
    m_greeting->setEntrance(header, 0.9 + 0.1 * header);
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i]->setProgress(cardEntrance(int(i), t));
}

void FirstTimeLanguageDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keys have a home from the start: the first language, marked once a key moves.
    if (!m_cards.empty() && !isAncestorOf(QApplication::focusWidget()))
        m_cards.front()->setFocus(Qt::OtherFocusReason);
    update();
}

bool FirstTimeLanguageDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The cards' own scroll area would take the arrows to scroll.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto at = std::find(m_cards.begin(), m_cards.end(), watched);
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && at != m_cards.end()) {
            const int next = std::clamp(int(at - m_cards.begin()) + (key == Qt::Key_Down ? 1 : -1), 0,
                                        int(m_cards.size()) - 1);
            m_cards[std::size_t(next)]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FirstTimeLanguageDialog::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_entranceScheduled)
        return;
    // The entrance starts once the first frame is on screen.
    m_entranceScheduled = true;
    QPointer<FirstTimeLanguageDialog> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->isVisible())
                self->m_enter->forward();
        },
        Qt::QueuedConnection);
}

void FirstTimeLanguageDialog::selectLanguage(const QString& code)
{
    if (LocaleController* controller = LocaleController::of(this))
        controller->setLocale(code);
    else
        qCWarning(lcFirstStart).noquote() << QStringLiteral("No locale controller above the language chooser");
    try {
        if (!m_store)
            throw PreferencesError("the preferences store is not available");
        m_store->setBool(QString::fromLatin1(hasSeenLanguageSelectionKey), true);
    } catch (const std::exception& error) {
        qCWarning(lcFirstStart).noquote() << QStringLiteral("Failed to record the language choice: ") + QString::fromUtf8(error.what());
        return;
    }
    if (m_onComplete && isVisible())
        m_onComplete();
}

namespace {

// The page while the flag is read. Its spinner is made the first time the page
// shows: the flag is read before the window's first frame, so most starts never
// show it, and sizing a spinner made with the page cost every start a font.
class LoadingPage final : public QWidget {
public:
    explicit LoadingPage(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("firstTimeSetupLoading"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (layout())
            return;
        auto* spinnerBox = new QVBoxLayout(this);
        auto* spinner = new QProgressBar(this);
        spinner->setObjectName(QStringLiteral("firstTimeSetupSpinner"));
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setMaximumWidth(160);
        spinnerBox->addWidget(spinner, 0, Qt::AlignCenter);
        spinner->show();  // made after the page showed its children
    }
};

}  // namespace

FirstTimeSetupWrapper::FirstTimeSetupWrapper(QWidget* content, PreferencesStore* store, QWidget* parent)
    : QWidget(parent), m_store(store), m_content(content)
{
    setObjectName(QStringLiteral("firstTimeSetupWrapper"));
    m_pages = new QStackedLayout(this);
    m_loadingPage = new LoadingPage(this);
    m_pages->addWidget(m_loadingPage);
    m_content->setParent(this);
    m_pages->addWidget(m_content);
    m_pages->setCurrentWidget(m_loadingPage);
    QMetaObject::invokeMethod(this, &FirstTimeSetupWrapper::finishLoading, Qt::QueuedConnection);
}

QWidget* FirstTimeSetupWrapper::currentPage() const
{
    return m_pages->currentWidget();
}

FadeThroughCover* FirstTimeSetupWrapper::transition() const
{
    return m_cover;
}

void FirstTimeSetupWrapper::finishLoading()
{
    if (!m_store)
        return;  // nothing to read: stay on the loading page
    m_hasSeen = m_store->getBool(QString::fromLatin1(hasSeenLanguageSelectionKey)).value_or(false);
    m_loading = false;
    if (m_hasSeen) {
        m_pages->setCurrentWidget(m_content);
        return;
    }
    QPointer<FirstTimeSetupWrapper> self(this);
    m_chooser = new FirstTimeLanguageDialog(m_store, [self] {
        if (self)
            self->showContent();
    }, this);
    m_pages->addWidget(m_chooser);
    m_pages->setCurrentWidget(m_chooser);
}

void FirstTimeSetupWrapper::showContent()
{
    m_hasSeen = true;
    if (!m_chooser)
        return;
    const QPixmap outgoing = m_chooser->grab();
    m_pages->setCurrentWidget(m_content);
    m_chooser->hide();
    m_chooser->deleteLater();
    m_chooser = nullptr;
    m_cover = new FadeThroughCover(outgoing, RootScope::clockOf(this), this);
}

}  // namespace selvo::ui
