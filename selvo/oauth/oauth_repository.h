#pragma once

namespace selvo {

// A member of the root client with no operations and no state.
class OAuthRepository final {};

}  // namespace selvo
