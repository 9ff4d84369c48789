#pragma once

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/language/locale_controller.h"

#include <QStringList>

namespace selvo::ui::testing {

// Stands in for the settings holder: records each request and switches the
// scope's language at once.
class FakeLocaleController final : public LocaleController {
public:
    explicit FakeLocaleController(RootScope* scope, QString code) : m_scope(scope), m_code(std::move(code))
    {
        scope->addHolder<LocaleController>(this);
    }

    [[nodiscard]] QString languageCode() const override { return m_code; }
    void setLocale(const QString& code) override
    {
        requests.append(code);
        setCode(code);
        if (const auto language = i18n::localeFromCode(code))
            m_scope->setLanguage(*language);
    }
    void setCode(const QString& code)
    {
        m_code = code;
        emit changed();
    }

    QStringList requests;

private:
    RootScope* m_scope;
    QString m_code;
};

}  // namespace selvo::ui::testing
