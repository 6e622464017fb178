// The makers of property values live with the other shared helpers of the record tests.
#pragma once

#include "support/PropertyRecordTest.h"
