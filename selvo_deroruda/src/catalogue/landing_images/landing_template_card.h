#pragma once

#include <QString>

#include <functional>

class QObject;

namespace selvo::ui {

class LandingPageTemplateCard;

// A 9:16 template card whose preview comes from the image cache above
// `context` once it is loaded.
[[nodiscard]] LandingPageTemplateCard* landingTemplateCard(const QString& name, const QString& preview, bool selected,
                                                           std::function<void()> onTap, const QObject* context);

}  // namespace selvo::ui
