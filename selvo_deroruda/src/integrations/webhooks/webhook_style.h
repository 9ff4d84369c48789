#pragma once

// The colours and the texts of the webhooks screen.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include <QColor>
#include <QString>

namespace selvo::ui::webhooks::style {

inline QColor purple() { return {0x7E, 0x57, 0xC2}; }
inline QColor green() { return {0x43, 0xA0, 0x47}; }
inline QColor grey() { return {0x9E, 0x9E, 0x9E}; }
inline QColor red() { return {0xD3, 0x2F, 0x2F}; }
inline QColor orange() { return {0xFB, 0x8C, 0x00}; }

using Texts = i18n::TranslationsIntegrationsWebhooksAr;
inline const Texts& textsOf(const i18n::Translations& texts) { return texts.integrations().webhooks(); }
// One of the screen's texts, read again on a language switch.
inline Wording words(const QString& (Texts::*text)() const)
{
    const Texts& (*of)(const i18n::Translations&) = textsOf;
    return sectionText(of, text);
}

}  // namespace selvo::ui::webhooks::style
