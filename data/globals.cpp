#include "data/globals.h"

GlobalContext GLO;
SessionContext WEP;
MemoryContext MEM;
TabCEntry& TBC = GLO.TAB_C.buffer;
TbdEntry& TBD = GLO.TAB_D.buffer;
