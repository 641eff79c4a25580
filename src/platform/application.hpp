// The application facilities in one include.
#pragma once

#include "platform/application/application.hpp"
