#include "selvo_deroruda/widgets/language/first_time_setup.h"

#include "selvo_deroruda/src/core/preferences/preferences_store.h"

#include <QDebug>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

struct LanguageOption {
    Language language;
    const char* code;
    const char* flag;
    const char* nativeName;
    const char* englishName;
};

constexpr LanguageOption options[] = {
    {Language::ar, "ar", "🇵🇸", "العربية", "Arabic"},
    {Language::en, "en", "🇺🇸", "English", "English"},
    {Language::fr, "fr", "🇫🇷", "Français", "French"},
};

}  // namespace

FirstTimeLanguageDialog::FirstTimeLanguageDialog(PreferencesStore* store, LanguageSwitch switchLanguage,
                                                 std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_switch(std::move(switchLanguage))
    , m_onComplete(std::move(onComplete))
{
    setObjectName(QStringLiteral("firstTimeLanguageDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* greeting = new QLabel(QStringLiteral("مرحباً"), this);
    greeting->setObjectName(QStringLiteral("languageGreeting"));
    greeting->setAlignment(Qt::AlignCenter);
    column->addWidget(greeting);
    column->addSpacing(24);
    for (const LanguageOption& option : options) {
        auto* card = new QPushButton(this);
        card->setObjectName(QStringLiteral("languageOption_") + QLatin1String(option.code));
        card->setText(QString::fromUtf8(option.flag) + QStringLiteral("  ") + QString::fromUtf8(option.nativeName)
                      + QStringLiteral("\n") + QString::fromUtf8(option.englishName));
        card->setMaximumWidth(400);
        const Language language = option.language;
        connect(card, &QPushButton::clicked, this, [this, language] { selectLanguage(language); });
        column->addWidget(card, 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    column->addStretch(1);
}

QCoro::Task<> FirstTimeLanguageDialog::selectLanguage(Language language)
{
    QPointer<FirstTimeLanguageDialog> guard(this);
    LanguageSwitch switchLanguage = m_switch;
    if (switchLanguage)
        co_await switchLanguage(language);
    if (!guard)
        co_return;
    try {
        if (!m_store)
            throw PreferencesError("the preferences store is not available");
        m_store->setBool(QString::fromLatin1(hasSeenLanguageSelectionKey), true);
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Failed to record the language choice: ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (m_onComplete)
        m_onComplete();
}

FirstTimeSetupWrapper::FirstTimeSetupWrapper(QWidget* content, PreferencesStore* store, LanguageSwitch switchLanguage,
                                             QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_switch(std::move(switchLanguage))
    , m_content(content)
{
    setObjectName(QStringLiteral("firstTimeSetupWrapper"));
    m_pages = new QStackedLayout(this);
    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName(QStringLiteral("firstTimeSetupLoading"));
    auto* spinnerBox = new QVBoxLayout(m_loadingPage);
    auto* spinner = new QProgressBar(m_loadingPage);
    spinner->setRange(0, 0);
    spinnerBox->addWidget(spinner, 0, Qt::AlignCenter);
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

void FirstTimeSetupWrapper::finishLoading()
{
    if (!m_store)
        return;  // nothing to read: stay on the loading page
    const bool seen = m_store->getBool(QString::fromLatin1(hasSeenLanguageSelectionKey)).value_or(false);
    m_loading = false;
    if (seen) {
        showContent();
        return;
    }
    QPointer<FirstTimeSetupWrapper> self(this);
    m_chooser = new FirstTimeLanguageDialog(m_store, m_switch, [self] {
        if (self)
            self->showContent();
    }, this);
    m_pages->addWidget(m_chooser);
    m_pages->setCurrentWidget(m_chooser);
}

void FirstTimeSetupWrapper::showContent()
{
    m_pages->setCurrentWidget(m_content);
    if (m_chooser) {
        m_chooser->hide();
        m_chooser->deleteLater();
        m_chooser = nullptr;
    }
}

}  // namespace selvo::ui
