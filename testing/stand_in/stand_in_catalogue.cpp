// The catalogue lists of the stand-in server: products and landing-page
// templates are served by the generic list (store_id, page, limit); here they
// learn to honour `q` over their names.
#include "testing/stand_in/stand_in_server.h"

namespace selvo::testing {

void installCatalogueRoutes(StandInServer& server)
{
    server.setSearchFields("products", {"name", "sku", "slug"});
    server.setSearchFields("product_landing_page_templates", {"name", "description"});
}

}  // namespace selvo::testing
