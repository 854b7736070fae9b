#include "data/globals.h"

#include "runtime/run_objects.h"

GlobalContext GLO;
SessionContext WEP;
MemoryContext MEM;
TabCEntry& TBC = GLO.TAB_C.buffer;
TbdEntry& TBD = GLO.TAB_D.buffer;

namespace {
// Two windows of the desk at once each work on their own context.
const rt::KeptPerRun kept_glo(GLO), kept_wep(WEP), kept_mem(MEM);
}  // namespace
