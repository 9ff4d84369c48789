#pragma once

#include "selvo_deroruda/i18n/app_locale.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace selvo::i18n {

class Translations;
class TranslationRoots;

// Hands the root of the current locale to the views below it and tells them
// when it changes. Place it above the root view (as an ancestor or a direct
// child of an ancestor); views find it with of(), read current() when they
// build and rebuild on changed(). Arabic is current until another locale's
// table has loaded.
class TranslationProvider final : public QObject {
    Q_OBJECT

public:
    // With roots of its own that load the tables compiled into the application.
    explicit TranslationProvider(QObject* parent = nullptr);
    explicit TranslationProvider(std::shared_ptr<TranslationRoots> roots, QObject* parent = nullptr);
    ~TranslationProvider() override;

    [[nodiscard]] const Translations& current() const;
    [[nodiscard]] AppLocale locale() const { return m_locale; }
    // Right to left for Arabic, left to right otherwise.
    [[nodiscard]] Qt::LayoutDirection layoutDirection() const;
    [[nodiscard]] TranslationRoots& roots() const { return *m_roots; }

    // Makes `locale` current once its table is loaded and emits changed(); the
    // previous root stays current meanwhile. A newer call supersedes one still
    // loading. When the load fails the locale stays as it was and the error is
    // thrown.
    // Also stops following the device's language.
    QCoro::Task<> setLocale(AppLocale locale);

    // Switches to the supported locale of the device's language (Arabic when
    // none matches) and switches again whenever the application is told that
    // the device's locale changed, until setLocale() is called.
    QCoro::Task<> useDeviceLocale();
    [[nodiscard]] bool followsDeviceLocale() const { return m_followDevice; }

    // The provider nearest above `object`; a view without one is a programming
    // error (throws std::logic_error).
    [[nodiscard]] static TranslationProvider& of(const QObject* object);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<TranslationRoots> m_roots;
    AppLocale m_locale = AppLocale::ar;
    quint64 m_request = 0;
    bool m_followDevice = false;
    bool m_watchingDevice = false;
};

// The object a lookup continues from: the parent, or for a parentless
// widget embedded elsewhere (a zoomed canvas in a graphics scene) what the
// installed resolver names. The kit installs one; the default is parent().
using ParentResolver = const QObject* (*)(const QObject* object);
void setParentResolver(ParentResolver resolver);
[[nodiscard]] const QObject* logicalParent(const QObject* object);

// The current root of the provider above `view`: what a view builds its texts
// from (connect to the provider's changed() to build again).
[[nodiscard]] const Translations& translationsOf(const QObject* view);

}  // namespace selvo::i18n
