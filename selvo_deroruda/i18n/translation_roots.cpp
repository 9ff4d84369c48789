#include "selvo_deroruda/i18n/translation_roots.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_error.h"
#include "selvo_deroruda/i18n/translation_table.h"

#include <QCoroTimer>
#include <QTimer>

#include <coroutine>
#include <vector>

namespace selvo::i18n {

namespace {

std::size_t indexOf(AppLocale locale)
{
    return std::size_t(locale);
}

}  // namespace

// One running load and the requests that wait for it.
struct TranslationRoots::Pending {
    bool done = false;
    const Translations* root = nullptr;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish()
    {
        done = true;
        const std::vector<std::coroutine_handle<>> resumed = std::move(waiters);
        waiters.clear();
        for (std::coroutine_handle<> waiter : resumed)
            waiter.resume();
    }

    // Holds a plain pointer: GCC 12 may destroy a co_await temporary twice, so
    // the awaiter is trivially destructible and the caller keeps the load alive.
    struct Awaiter {
        Pending* pending;
        bool await_ready() const noexcept { return pending->done; }
        void await_suspend(std::coroutine_handle<> waiter) { pending->waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };
};

QCoro::Task<QByteArray> loadEmbeddedTable(AppLocale locale)
{
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    co_return embeddedTable(locale);
}

TranslationRoots::TranslationRoots() : TranslationRoots(Loader(&loadEmbeddedTable)) {}

TranslationRoots::TranslationRoots(Loader loader)
    : m_loader(std::move(loader)), m_alive(std::make_shared<bool>(true))
{
    m_roots[indexOf(AppLocale::ar)] = Translations::create(TranslationTable::embedded(AppLocale::ar));
}

TranslationRoots::~TranslationRoots()
{
    *m_alive = false;
    for (std::shared_ptr<Pending>& pending : m_pending) {
        if (pending && !pending->done) {
            pending->error = std::make_exception_ptr(TranslationLoadError("the text tables were closed"));
            std::shared_ptr<Pending> keep = std::move(pending);
            keep->finish();
        }
    }
}

const Translations* TranslationRoots::find(AppLocale locale) const
{
    return m_roots[indexOf(locale)].get();
}

const Translations& TranslationRoots::rootOrArabic(AppLocale locale) const
{
    const Translations* root = find(locale);
    return root ? *root : arabic();
}

bool TranslationRoots::isLoading(AppLocale locale) const
{
    return m_pending[indexOf(locale)] != nullptr;
}

QCoro::Task<const Translations*> TranslationRoots::load(AppLocale locale)
{
    if (const Translations* root = find(locale))
        co_return root;
    std::shared_ptr<Pending> pending = m_pending[indexOf(locale)];
    if (!pending) {
        pending = std::make_shared<Pending>();
        m_pending[indexOf(locale)] = pending;
        run(locale, pending);  // runs on by itself; every request waits below
    }
    Pending::Awaiter wait{pending.get()};
    co_await wait;
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return pending->root;
}

QCoro::Task<> TranslationRoots::run(AppLocale locale, std::shared_ptr<Pending> pending)
{
    const std::shared_ptr<bool> alive = m_alive;
    std::exception_ptr error;
    std::unique_ptr<Translations> root;
    try {
        const QByteArray blob = co_await m_loader(locale);
        if (*alive)
            root = Translations::create(TranslationTable::parse(blob, locale));
    } catch (...) {
        error = std::current_exception();
    }
    if (!*alive || pending->done)
        co_return;
    m_pending[indexOf(locale)].reset();
    if (root) {
        m_roots[indexOf(locale)] = std::move(root);
        pending->root = m_roots[indexOf(locale)].get();
    } else {
        pending->error = error;
    }
    pending->finish();
}

}  // namespace selvo::i18n
