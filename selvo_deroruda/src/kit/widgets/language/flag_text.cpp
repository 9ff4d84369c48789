#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/theme.h"


namespace selvo::ui {

QFont flagFont(double pixelSize)
{
    // One family: Qt works out a font's system fallbacks as soon as it names
    // a second family, a sort of every installed font.
    static const bool emoji = hasFontFamily(emojiFamily());
    QFont font(emoji ? emojiFamily() : textFamily());
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

}  // namespace selvo::ui
