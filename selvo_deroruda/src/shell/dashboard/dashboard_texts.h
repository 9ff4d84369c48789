#pragma once

#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include <QString>

class QObject;

namespace selvo::ui {

// The dashboard's texts in the language of the scope above `context`.
[[nodiscard]] QString sectionTitle(const QObject* context, DashboardSection section);
[[nodiscard]] QString createMenuLabel(const QObject* context, CreateMenuEntry entry);

struct StepTexts {
    QString title;
    QString subtitle;
};
[[nodiscard]] StepTexts stepTexts(const QObject* context, OnboardingStep step);

// Texts of app.general, g and the onboarding buttons, by what they say.
enum class DashboardText {
    back, more, retry, error, newBadge, loading, skip, next, done, getStarted,
    openStore, copyLink, storeLinkCopied,
    createProduct, createProductHint, previewStore, previewStoreHint, addPixels, addPixelsHint,
};
[[nodiscard]] QString dashboardText(const QObject* context, DashboardText text);

}  // namespace selvo::ui
