/*
 * Switches one shared fault handler between failing the running test and collecting for a living
 * ExpectWiringFaults, whose destructor puts the failing one back.
 */
#include "support/wiring_faults.hpp"

#include "platform/log.hpp"

#include <gtest/gtest.h>

void FailTestsOnWiringFaults() {
    Debug::SetWiringFaultHandler(
        [](const std::string& fault) { ADD_FAILURE() << "wiring fault: " << fault; });
}

ExpectWiringFaults::ExpectWiringFaults() {
    Debug::SetWiringFaultHandler([this](const std::string& fault) { m_faults.push_back(fault); });
}

ExpectWiringFaults::~ExpectWiringFaults() {
    FailTestsOnWiringFaults();
}
