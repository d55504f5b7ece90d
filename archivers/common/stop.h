// Stopping on request: SIGTERM or SIGINT only set a flag, which the work checks at safe points, so
// that temporary files are removed and nothing is left half-written before the program exits.
#pragma once

namespace arch {

// The exit code of a run that was stopped this way: free in both exit-code tables, never 255.
constexpr int kStoppedExit = 30;

// From now on SIGTERM and SIGINT set the flag (system calls are restarted, not failed).
void CatchStopSignals();

// Whether a stop was requested; cheap enough to ask for every member or buffer.
bool StopRequested();

// Keeps the stop signals from the calling thread (a worker), so that they go to the main thread.
void BlockStopSignals();

}  // namespace arch
