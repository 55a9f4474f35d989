#pragma once

// A test seam, used only by the tests of interrupted maintenance work: when the
// environment variable WINTARO_KILL_AT names the step, the process kills itself there
// with SIGKILL, as a power cut or "kill -9" would stop it between two steps. Unset (always,
// outside those tests) it costs one getenv.
void killPoint(const char* step);
