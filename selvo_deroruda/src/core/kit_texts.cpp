#include "selvo_deroruda/src/core/kit_texts.h"

namespace selvo::ui {

bool isRightToLeft(Language language)
{
    return language == Language::ar;
}

QString languageCode(Language language)
{
    switch (language) {
    case Language::ar:
        return QStringLiteral("ar");
    case Language::fr:
        return QStringLiteral("fr");
    case Language::en:
        break;
    }
    return QStringLiteral("en");
}

const KitTexts& kitTexts(Language language)
{
    static const KitTexts ar{
        QStringLiteral("تأكيد"),
        QStringLiteral("إلغاء"),
        QStringLiteral("حفظ"),
        QStringLiteral("نسخ"),
        QStringLiteral("تم النسخ بنجاح"),
        QStringLiteral("إغلاق"),
        QStringLiteral("مثبت"),
        QStringLiteral("حدث خطأ ما، يرجى المحاولة مرة أخرى."),
        QStringLiteral("تجاهل"),
    };
    static const KitTexts fr{
        QStringLiteral("Confirmer"),
        QStringLiteral("Annuler"),
        QStringLiteral("Enregistrer"),
        QStringLiteral("copié"),
        QStringLiteral("Copié avec succès"),
        QStringLiteral("Fermer"),
        QStringLiteral("Actif"),
        QStringLiteral("Une erreur s'est produite, veuillez réessayer."),
        QStringLiteral("Ignorer"),
    };
    static const KitTexts en{
        QStringLiteral("Confirm"),
        QStringLiteral("Cancel"),
        QStringLiteral("Save"),
        QStringLiteral("Copy"),
        QStringLiteral("Copied successfully"),
        QStringLiteral("Close"),
        QStringLiteral("Active"),
        QStringLiteral("Something went wrong, please try again."),
        QStringLiteral("Dismiss"),
    };
    switch (language) {
    case Language::ar:
        return ar;
    case Language::fr:
        return fr;
    case Language::en:
        break;
    }
    return en;
}

}  // namespace selvo::ui
