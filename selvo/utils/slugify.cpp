#include "selvo/utils/slugify.h"

namespace selvo {

namespace {

bool kept(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0621 && u <= 0x064A) || (u >= 0x0660 && u <= 0x0669) || (u >= 'a' && u <= 'z')
           || (u >= 'A' && u <= 'Z');
}

}  // namespace

QString slugify(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c == u'-' || c == u'_' || c.isSpace()) {
            pendingSpace = true;
        } else if (kept(c)) {
            if (pendingSpace && !out.isEmpty())
                out += u'-';
            pendingSpace = false;
            out += c;
        }
    }
    // Runs of removed characters between spaces collapse into one hyphen, and no
    // hyphen is left at either end.
    return out.toLower();
}

}  // namespace selvo
