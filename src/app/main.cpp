#include "app/backends.hpp"
#include "app/command_line.hpp"

int main(int argc, char** argv) {
    ChooseBackends();
    return RunLaneRush(argc, argv);
}
