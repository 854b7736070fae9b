// The drawing of a payment coupon's GS1-128 barcode, made by libzint from the coupon's GS1
// element string ("[415]...[8020]...[3900]...[96]..."): an output of the host only.
#pragma once

#include <string>
#include <vector>

namespace host {

// The modules libzint draws for the GS1 data, left to right: '1' a bar, '0' a space,
// without the quiet zones. False with the reason when libzint refuses the data.
bool barcode_modules(const std::string& gs1, std::string& modules, std::string& why);
// Writes the drawing as PNG (`png`) or SVG to a new file beside `path`, moved over the
// name; false with the reason in Spanish.
bool draw_barcode(const std::string& gs1, const std::string& path, bool png, std::string& why);

}  // namespace host
