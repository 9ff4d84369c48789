// The shared precompiled header of the widget targets: the core set plus the
// widget and painting headers.
#pragma once

#include "core.h"

#include <QPainter>
#include <QWidget>
