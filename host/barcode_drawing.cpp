// The coupon's barcode drawn by libzint as GS1-128 (start C and FNC1, its own check).
#include "host/barcode_drawing.h"

#include <unistd.h>
#include <zint.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/replacement_file.h"

namespace host {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The GS1 data encoded; the symbol, or null with libzint's reason.
Symbol encode(const std::string& gs1, std::string& why) {
    Symbol s(ZBarcode_Create());
    if (!s) {
        why = "no hay memoria para dibujar el código de barras";
        return nullptr;
    }
    s->symbology = BARCODE_GS1_128;
    s->input_mode = GS1_MODE;
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(gs1.data()),
                                   static_cast<int>(gs1.size()));
    if (rc >= ZINT_ERROR) {
        why = "libzint no dibuja los datos " + gs1 + ": " + s->errtxt;
        return nullptr;
    }
    return s;
}

}  // namespace

bool barcode_modules(const std::string& gs1, std::string& modules, std::string& why) {
    const Symbol s = encode(gs1, why);
    if (!s) return false;
    modules.clear();
    // The first row's modules, eight to a byte, the lowest bit first.
    for (int x = 0; x < s->width; ++x) {
        modules += ((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0 ? '1' : '0';
    }
    return true;
}

bool draw_barcode(const std::string& gs1, const std::string& path, bool png, std::string& why) {
    Symbol s = encode(gs1, why);
    if (!s) return false;
    // The drawing's library writes by name, in the format the name's extension says.
    rt::ReplacementFile out;
    if (!out.open(path, png ? ".png" : ".svg")) {
        why = out.error();
        return false;
    }
    if (out.temporary().size() >= sizeof s->outfile) {
        why = "la ruta " + path + " es demasiado larga";
        return false;
    }
    std::strcpy(s->outfile, out.temporary().c_str());
    s->scale = png ? 2.0f : 1.0f;
    const int rc = ZBarcode_Print(s.get(), 0);
    if (rc >= ZINT_ERROR || !out.commit()) {
        why = "no se puede escribir el dibujo del código de barras en " + path + ": " +
              (rc >= ZINT_ERROR ? std::string(s->errtxt) : out.error());
        return false;
    }
    return true;
}

}  // namespace host
