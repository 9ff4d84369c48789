#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/theme.h"

namespace selvo::ui {

QFont flagFont(double pixelSize)
{
    QFont font;
    font.setFamilies({emojiFamily(), textFamily()});
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

}  // namespace selvo::ui
