#include "selvo_deroruda/src/kit/widgets/secret_input.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace selvo::ui {

QAction* maskWithReveal(QLineEdit* line, const QWidget* textsFrom, RevealTips tips)
{
    if (tips.show.isEmpty())
        tips.show = kitWording(&KitTexts::showSecret);
    if (tips.hide.isEmpty())
        tips.hide = kitWording(&KitTexts::hideSecret);
    line->setEchoMode(QLineEdit::Password);
    line->setLayoutDirection(Qt::LeftToRight);
    line->setInputMethodHints(line->inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    auto* reveal = line->addAction(QIcon(), QLineEdit::TrailingPosition);
    reveal->setObjectName(line->objectName() + QStringLiteral("Reveal"));
    reveal->setCheckable(true);
    // The eye's button is a Tab stop right after the field: Space shows or hides.
    for (QObject* shown : reveal->associatedObjects())
        if (auto* button = qobject_cast<QToolButton*>(shown)) {
            button->setObjectName(reveal->objectName() + QStringLiteral("Button"));
            button->setFocusPolicy(Qt::TabFocus);
            tabAfterField(button, line);
        }
    const auto show = [line, reveal, tips](const i18n::Translations& texts) {
        const bool shown = reveal->isChecked();
        reveal->setIcon(glyphIcon(icons::rounded(shown ? "visibility_off" : "visibility"),
                                  RootScope::themeOf(line).colors.onSurfaceVariant, 18));
        reveal->setToolTip((shown ? tips.hide : tips.show).in(texts));
    };
    QObject::connect(reveal, &QAction::toggled, line, [line, show](bool shown) {
        line->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        show(RootScope::translationsOf(line));
    });
    showInLanguage(line, textsFrom, show);
    return reveal;
}

}  // namespace selvo::ui
