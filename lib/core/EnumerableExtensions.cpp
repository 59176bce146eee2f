/*
 * Runs several routines side by side by stepping each one in every pass, with a frame's wait
 * between passes.
 */
#include "lib/core/EnumerableExtensions.h"

namespace Vireo
{

Engine::Routine EnumerableExtensions::CoWaitEnumerators(std::vector<Engine::Routine> enumerators)
{
    while (true)
    {
        bool anyRunning = false;
        for (Engine::Routine& routine : enumerators)
            if (routine.Step())
                anyRunning = true;
        // An empty list ends here at once.
        if (!anyRunning)
            co_return;
        co_await Engine::WaitFrame {};
    }
}

} // namespace Vireo
