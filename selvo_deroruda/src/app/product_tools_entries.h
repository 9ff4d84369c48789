#pragma once

// Until the editor's modifiers and integrations panels arrive, their buttons
// open the variants wizard and a chooser of the four per-product panels. Only
// entries still empty are filled.

namespace selvo::ui {

class ProductEditorExtensions;

void installProductToolsEntries(ProductEditorExtensions& extensions);

}  // namespace selvo::ui
