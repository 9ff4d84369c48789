#pragma once

// The reference images of the image page path: what the images step and the
// confirm step change in WizardState::curatedImages.

#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_context.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <vector>

namespace selvo::ui::landing_wizard {

// Entries whose upload is still running carry this prefix instead of a URL.
[[nodiscard]] bool isPendingImageUrl(const std::string& url);
[[nodiscard]] bool hasPendingImage(const std::vector<Attachment>& images);

// The product's main photo (labelled with its name), then its media, trimmed,
// blanks and repeats left out.
[[nodiscard]] std::vector<Attachment> curatedImagesOfProduct(const Product& product);
// `urls` appended to `images` in order, skipping blanks and URLs already there.
[[nodiscard]] std::vector<Attachment> withAppendedImages(std::vector<Attachment> images,
                                                         const std::vector<std::string>& urls);
// The move rule of the list: a move towards the end lowers `to` by one first.
void moveCuratedImage(std::vector<Attachment>& images, int from, int to);

void removeCuratedImage(WizardContext& wizard, int position);
void replaceCuratedImage(WizardContext& wizard, int position, Attachment image);
void relabelCuratedImage(WizardContext& wizard, int position, const QString& label);
void reorderCuratedImage(WizardContext& wizard, int from, int to);

// Opens the media library on "/ai/refs" and appends the chosen pictures.
QCoro::Task<> pickCuratedImagesFromLibrary(WizardContext& wizard);
// A PNG on the clipboard is uploaded as a new entry; anything else is left
// alone. An upload failure shows its text in an error snack bar.
QCoro::Task<> pasteCuratedImageFromClipboard(WizardContext& wizard);
// Appends a pending entry at once, uploads the bytes into "/ai/refs" and puts
// the stored file's URL in its place (nothing when it was removed meanwhile).
// A failed upload removes the entry and is rethrown.
QCoro::Task<> addCuratedImageFromBytes(WizardContext& wizard, QByteArray bytes, QString fileName);

}  // namespace selvo::ui::landing_wizard
