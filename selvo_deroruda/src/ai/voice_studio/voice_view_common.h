#pragma once

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui::voice {

// The studio's texts of the window above `context`.
inline const auto& vg(const QObject* context)
{
    return i18n::translationsOf(context).voiceGen();
}

inline bool arabicUi(const QObject* context)
{
    const RootScope* scope = RootScope::of(context);
    return scope && scope->language() == Language::ar;
}

}  // namespace selvo::ui::voice
