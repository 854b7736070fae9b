#include "data/globals.h"

GlobalContext GLO;
SessionContext WEP;
TabCEntry& TBC = GLO.TAB_C.buffer;
