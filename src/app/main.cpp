/*
 * Passes the command line to RunLaneRush and returns its exit code.
 */
#include "app/command_line.hpp"

int main(int argc, char** argv) {
    return RunLaneRush(argc, argv);
}
