// The shared precompiled header of the SDK, whose units nearly all read models
// from simdjson and write them with nlohmann: the core set plus both JSON
// libraries, the JSON classes declared extern (json_instances.h).
#pragma once

#include "core.h"
#include "json_instances.h"

#include <simdjson.h>
