// What every content reader throws for a file it cannot use.
#pragma once

#include <stdexcept>
#include <string>

// A content file that cannot be used; what() reads "file:line: key: problem".
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int line, std::string key, const std::string& problem);
    std::string file;
    int line;
    std::string key;
};
