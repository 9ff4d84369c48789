// The shared precompiled header of the test executables: the widget set plus
// GoogleTest, which every test unit includes, and the heavy headers most test
// units reach through the models, the stand-in and the screens (the JSON
// libraries, the network classes, the common widgets). Built with the tests'
// own optimisation level (SELVO_TEST_OPTIMIZE), which GCC requires to match.
// Not QTest: it reads QT_TESTCASE_BUILDDIR, which differs by folder. The JSON
// classes are instantiated once, in json_instances.cpp (json_instances.h).
#pragma once

#include "gui.h"
#include "json_instances.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
