// Routines of the integrated return whose work comes with a later issue: neutral
// stand-ins, each saying what it will do.
#include <string>
#include <vector>

#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/trace.h"

namespace TOSK4 {

// Will review the period's return lines before the export.
void WIN_CTL_MUA() {}
// Will show a period's self-assessment rows, posted parafiscal movement and lines.
void CTLGENMUA() {}

}  // namespace TOSK4
