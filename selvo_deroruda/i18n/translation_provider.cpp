#include "selvo_deroruda/i18n/translation_provider.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QPointer>

#include <stdexcept>

namespace selvo::i18n {

TranslationProvider::TranslationProvider(QObject* parent)
    : TranslationProvider(std::make_shared<TranslationRoots>(), parent)
{
}

TranslationProvider::TranslationProvider(std::shared_ptr<TranslationRoots> roots, QObject* parent)
    : QObject(parent), m_roots(std::move(roots))
{
}

TranslationProvider::~TranslationProvider() = default;

const Translations& TranslationProvider::current() const
{
    return m_roots->rootOrArabic(m_locale);
}

Qt::LayoutDirection TranslationProvider::layoutDirection() const
{
    return i18n::layoutDirection(m_locale);
}

QCoro::Task<> TranslationProvider::setLocale(AppLocale locale)
{
    const quint64 request = ++m_request;
    m_followDevice = false;
    if (locale == m_locale)
        co_return;
    QPointer<TranslationProvider> guard(this);
    const std::shared_ptr<TranslationRoots> roots = m_roots;
    co_await roots->load(locale);
    if (!guard || request != m_request)
        co_return;
    m_locale = locale;
    emit changed();
}

QCoro::Task<> TranslationProvider::useDeviceLocale()
{
    QCoro::Task<> switching = setLocale(matchingLocale(QLocale::system()));
    m_followDevice = true;
    if (!m_watchingDevice && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        m_watchingDevice = true;
    }
    co_await std::move(switching);
}

bool TranslationProvider::eventFilter(QObject* watched, QEvent* event)
{
    if (m_followDevice && watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        useDeviceLocale();
    return QObject::eventFilter(watched, event);
}

namespace {
ParentResolver g_parentResolver = nullptr;
}  // namespace

void setParentResolver(ParentResolver resolver)
{
    g_parentResolver = resolver;
}

const QObject* logicalParent(const QObject* object)
{
    if (const QObject* parent = object->parent())
        return parent;
    return g_parentResolver ? g_parentResolver(object) : nullptr;
}

TranslationProvider& TranslationProvider::of(const QObject* object)
{
    for (const QObject* o = object; o; o = logicalParent(o)) {
        if (auto* provider = qobject_cast<TranslationProvider*>(const_cast<QObject*>(o)))
            return *provider;
        if (auto* provider = o->findChild<TranslationProvider*>(QString(), Qt::FindDirectChildrenOnly))
            return *provider;
    }
    throw std::logic_error("no TranslationProvider above this view");
}

const Translations& translationsOf(const QObject* view)
{
    return TranslationProvider::of(view).current();
}

}  // namespace selvo::i18n
