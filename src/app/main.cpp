#include "app/backends.hpp"
#include "app/lanerush.hpp"
#include "platform/process_memory.hpp"

int main(int argc, char** argv) {
    ProcessMemory::KeepLargeBlocksApart(); // before the content's first large block
    ChooseBackends();
    return RunLaneRush(argc, argv);
}
