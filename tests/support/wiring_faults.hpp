// Wiring faults (an Invoke of a method never defined, a screen element that is not there, a
// controller the game scene lacks) fail the test that causes them, each naming the fault.
#pragma once

#include <string>
#include <vector>

// Every fault from now on fails the running test; installed once for the whole suite.
void FailTestsOnWiringFaults();

// For a test that provokes faults on purpose: while it lives, faults are collected instead.
class ExpectWiringFaults {
public:
    ExpectWiringFaults();
    ~ExpectWiringFaults();
    ExpectWiringFaults(const ExpectWiringFaults&) = delete;
    ExpectWiringFaults& operator=(const ExpectWiringFaults&) = delete;

    const std::vector<std::string>& faults() const { return m_faults; }

private:
    std::vector<std::string> m_faults;
};
