// The classified self-assessment report and the classification window it follows.
#pragma once

namespace BENO2 {

// The classification fields and ranges of the self-assessment records, left in GLO.QCL;
// the global response.
int WINCLA();
// The classified report over GLO.FILTRADO and GLO.ORDEN, grouped by the chosen fields.
int AUT600CLA();

}  // namespace BENO2
