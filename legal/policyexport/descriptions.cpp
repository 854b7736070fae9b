// Keyword routines of the description and document columns: the document code, the
// transaction code by voucher type, and the field printed on the export's first line only.
#include <string>

#include "common/trace.h"
#include "data/tables/mcn.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "runtime/text.h"

namespace DEMLA {

void ExportRun::DOCUMENTO_ESP() {
    const std::string document = RGTR->DOCUMENTO.clip();
    PALABRA = document == "0101" ? "NQ" : "SP";
    policy::trace(*this, "DOCUMENTO_ESP Palabra " + PALABRA + " RGT:DOCUMENTO " + document);
}

void ExportRun::TRANSCODE() {
    const std::string type = rt::upper(RGTR->COMPROBANTE.clip());
    if (type == "NOMI" || type == "APOR" || type == "PROV") {
        PALABRA = type;
    } else if (type == "SEGS") {
        PALABRA = "SEGU";
    } else {
        PALABRA = RGTR->DOCUMENTO.clip();
    }
    policy::trace(*this, " FIN TRANSCODE PALABRA " + PALABRA + " RGT:COMPROBANTE " + type);
}

void ExportRun::RevIndInicio() {
    // After the first line the default is blanked; the word itself is left to its column.
    if (INICIO != 0) Val_A.clear();
}

}  // namespace DEMLA
