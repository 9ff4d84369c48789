#pragma once

#include "selvo_deroruda/i18n/app_locale.h"

#include <QByteArray>
#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>

namespace selvo::i18n {

class Translations;

// Owns the root of each locale, at most one per locale for its whole life.
// The Arabic root is made at construction; English and French are loaded on
// their first request, once each: a request made while its locale loads waits
// for that load. A failed load leaves nothing behind, so a later request loads
// again.
class TranslationRoots final {
public:
    // Gives the blob of a locale's table, later or at once; throws on failure.
    using Loader = std::function<QCoro::Task<QByteArray>(AppLocale)>;

    // Loads the tables compiled into the application, each in a later turn of
    // the event loop.
    TranslationRoots();
    explicit TranslationRoots(Loader loader);
    TranslationRoots(const TranslationRoots&) = delete;
    TranslationRoots& operator=(const TranslationRoots&) = delete;
    ~TranslationRoots();

    [[nodiscard]] const Translations& arabic() const { return *m_roots[0]; }
    // The root of `locale`, or nullptr while it is not loaded.
    [[nodiscard]] const Translations* find(AppLocale locale) const;
    // The root of `locale`, or the Arabic root while it is not loaded.
    [[nodiscard]] const Translations& rootOrArabic(AppLocale locale) const;
    [[nodiscard]] bool isLoading(AppLocale locale) const;

    // The root of `locale`, loading its table first when needed; throws
    // TranslationLoadError (or the loader's error) when the load fails.
    QCoro::Task<const Translations*> load(AppLocale locale);

private:
    struct Pending;

    QCoro::Task<> run(AppLocale locale, std::shared_ptr<Pending> pending);

    Loader m_loader;
    std::array<std::unique_ptr<Translations>, 3> m_roots;
    std::array<std::shared_ptr<Pending>, 3> m_pending;
    std::shared_ptr<bool> m_alive;
};

// The loader of the tables compiled into the application.
[[nodiscard]] QCoro::Task<QByteArray> loadEmbeddedTable(AppLocale locale);

}  // namespace selvo::i18n
