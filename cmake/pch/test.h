// The shared precompiled header of the test executables: the widget set plus
// GoogleTest, which every test unit includes. Built with the tests' own
// optimisation level (SELVO_TEST_OPTIMIZE), which GCC requires to match.
#pragma once

#include "gui.h"

#include <gtest/gtest.h>
