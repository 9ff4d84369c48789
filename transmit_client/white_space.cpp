#include "transmit_client/white_space.h"

namespace transmit {

bool isTrimmableSpace(char16_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680)
        return true;
    if (c >= 0x2000 && c <= 0x200A)
        return true;
    return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmableSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isTrimmableSpace(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin);
}

QString trimmed(QStringView text) { return trimmedView(text).toString(); }

}  // namespace transmit
