#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"

#include <QString>

#include <vector>

namespace selvo::ui {

// One published generation of the gallery, read from the server's object.
struct GalleryItem final {
    QString id;
    QString imageUrl;
    QString prompt;
    QString userName;
    QString userPhoto;

    bool operator==(const GalleryItem&) const = default;
};

// "configs"."prompt" trimmed, else the last "generations" entry's, else empty.
[[nodiscard]] QString galleryPromptFor(const Json& item);
[[nodiscard]] GalleryItem galleryItemFrom(const Json& item);
// The author's name, or "User" when it has none.
[[nodiscard]] QString galleryShownName(const GalleryItem& item);

// Grid columns by width: 2 below 420, 3 below 520, 4 below 900, 5 below 1200, else 6.
[[nodiscard]] int galleryColumnsFor(int width);

// The positions of the items whose prompt or author name holds the query
// (trimmed, any case); all of them for an empty query.
[[nodiscard]] std::vector<int> filterGallery(const std::vector<GalleryItem>& items, const QString& query);

// Whether the next page should load: more pages, nothing loading, and less
// than 1200 px of content below the visible area.
inline constexpr int kGalleryPrefetchDistance = 1200;
[[nodiscard]] bool galleryWantsNextPage(bool hasMore, bool loading, bool loadingMore, int maxScroll, int offset);

// The gallery's paging: page to ask next, whether more exist, what runs.
// Every load is a request of one scope; an answer of a load no longer the
// latest is dropped, so a refresh during a next-page load never appends the
// stale page.
class GalleryPaging final {
public:
    // A first-page load: page 1, more pages, loading.
    ScopedRequest beginReset();
    // A next-page load.
    ScopedRequest beginNext();
    // The answer of `load`: false (and nothing changes) when superseded.
    bool accept(const ScopedRequest& load, bool hasMore);
    // The end of `load` (answer or failure): clears the busy flags when it is
    // still the latest.
    void finish(const ScopedRequest& load);

    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }

private:
    RequestScope m_loads;
    int m_page = 1;
    bool m_hasMore = true;
    bool m_loading = true;
    bool m_loadingMore = false;
};

}  // namespace selvo::ui
