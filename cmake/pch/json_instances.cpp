// The JSON classes' members, compiled once and optimised for every unit built
// over a shared header that declares them extern (json_instances.h).
#define SELVO_JSON_INSTANCES_HERE
#include "json_instances.h"

SELVO_JSON_INSTANCES()
