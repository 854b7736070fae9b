// What a test kit hears when the code it runs reaches the database engine in a way that
// behaves by engine: a run's lock taken (the engine's own locks, or a schema's), a connection
// opened (the kit tells a thread's own from the test's). The kit installs the listener; with
// none, nothing is told.
#pragma once

namespace rt {

enum class EngineReach { RunLock, Connection };
using EngineReachListener = void (*)(EngineReach what);
void set_engine_reach_listener(EngineReachListener listener);
void note_engine_reach(EngineReach what);

}  // namespace rt
