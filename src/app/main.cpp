#include "app/backends.hpp"
#include "app/lanerush.hpp"

int main(int argc, char** argv) {
    ChooseBackends();
    return RunLaneRush(argc, argv);
}
