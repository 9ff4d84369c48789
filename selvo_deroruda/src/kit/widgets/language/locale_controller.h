#pragma once

#include <QObject>
#include <QString>

namespace selvo::ui {

// What the language views talk to: the app-wide holder of the interface
// language, registered in the root scope as holder<LocaleController>(). The
// settings holder implements it; the kit never links that library.
class LocaleController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The language code of the current locale ("ar", "en", "fr", or any
    // other code that was stored).
    [[nodiscard]] virtual QString languageCode() const = 0;
    // Asks for `code` as the interface language; the switch happens later.
    virtual void setLocale(const QString& code) = 0;

    // The controller of the root scope above `object`, or none.
    [[nodiscard]] static LocaleController* of(const QObject* object);

signals:
    // Emitted on every new settings state, even when the language stayed.
    void changed();
};

}  // namespace selvo::ui
