// Puts the process under a locale whose decimal mark is a comma, as on a German phone, for the
// life of the object: the C locale (printf, strtod) and the C++ global locale (streams). The C
// locale is built from the system's locale sources when none is installed.
#pragma once

#include "support/scoped_env.hpp"

#include <cstdlib>
#include <locale>
#include <string>

class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when no such locale could be put in force (the test should skip).
    bool active() const { return m_active; }

private:
    ScopedEnv m_locPath{"LOCPATH", std::getenv("LOCPATH")}; // the German build points it away
    std::string m_oldC;
    std::locale m_oldCpp;
    bool m_active = false;
};
