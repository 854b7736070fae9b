// A native export's batch as the office reads it, for the screens that list what the export
// wrote; the stored detail keeps the key the export finds its batch by.
#pragma once

#include <string>

namespace DEMLA {

// The detail a native export stamps on its vouchers (its program, table and batch key), said
// in words: "Nómina exportada, mes contable diciembre de 2026". Any other detail as it is.
std::string batch_detail_words(const std::string& detail);

}  // namespace DEMLA
