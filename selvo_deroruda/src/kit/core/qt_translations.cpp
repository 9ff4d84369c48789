#include "selvo_deroruda/src/kit/core/qt_translations.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <optional>

namespace selvo::ui {

namespace {

// Installing or removing a translator sends the application a language change
// that Qt hands to every widget; the scope sends its own right after, once the
// direction and the theme follow too, so this one is held back.
class LanguageChangeHold final : public QObject {
public:
    explicit LanguageChangeHold(QCoreApplication* app) : m_app(app) { app->installEventFilter(this); }
    ~LanguageChangeHold() override
    {
        if (m_app)
            m_app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_app && event->type() == QEvent::LanguageChange;
    }

private:
    QPointer<QCoreApplication> m_app;
};

struct InForce {
    QPointer<QCoreApplication> app;
    i18n::AppLocale language;
    QString folder;
    QPointer<QTranslator> translator;
};

std::optional<InForce>& inForce()
{
    static std::optional<InForce> current;
    return current;
}

}  // namespace

bool useQtTranslations(i18n::AppLocale language, const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    std::optional<InForce>& current = inForce();
    if (current && current->app == app && current->language == language && current->folder == dir)
        return current->translator != nullptr;
    std::unique_ptr<QTranslator> next;
    if (language != i18n::AppLocale::en) {
        next = std::make_unique<QTranslator>();
        if (!next->load(QStringLiteral("qtbase_") + i18n::languageCode(language), dir))
            next.reset();
    }
    LanguageChangeHold hold(app);
    if (current && current->app == app && current->translator) {
        QCoreApplication::removeTranslator(current->translator);
        delete current->translator;
    }
    QTranslator* installed = next.release();
    if (installed) {
        installed->setParent(app);
        QCoreApplication::installTranslator(installed);
    }
    current = InForce{app, language, dir, installed};
    return installed != nullptr;
}

}  // namespace selvo::ui
