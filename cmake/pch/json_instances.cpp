// The JSON classes' members, compiled once and optimised for every program
// built over the `test` header, which declares them extern: each test unit
// would otherwise instantiate them again, unoptimised.
#include <nlohmann/json.hpp>

template class nlohmann::basic_json<>;
template class nlohmann::basic_json<nlohmann::ordered_map>;
