/*
 * Compares the whole step name, then raises SIGKILL, which no handler can catch.
 */
#include "library/KillPoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

void killPoint(const char* step)
{
    const char* at = std::getenv("WINTARO_KILL_AT");
    if (at && std::strcmp(at, step) == 0)
        std::raise(SIGKILL);
}
