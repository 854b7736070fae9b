// Creating, deleting and replacing the codes of the structure dimensions; the only
// writer of TRC, DTR, DTS and DTX.
#include <optional>
#include <string>

#include "common/structure.h"
#include "data/globals.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/trc.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct CrearDtr {
    std::string INDICE;       // the dimension, as passed
    std::string CODIGO;       // the code, as passed
    std::string DESCRIPCION;  // the description, as passed
    // The company-type attributes carried from a deleted code to its replacement, for a
    // table that had no row of the code to restore.
    rt::CString<255> LOGO;
    rt::CString<21> NIT;
    rt::CString<101> RAZON_SOCIAL;
    // The rows a replacement deletes, so that the new rows keep every attribute of the
    // old ones and only the description changes.
    std::optional<rt::RecordSnapshot> old_dts;
    std::optional<rt::RecordSnapshot> old_dtx;

    void BORRAR();
    void CREAR();
    void run(std::uint8_t mode);
};

void CrearDtr::BORRAR() {
    DTS.clear();
    DTS.INDICE = INDICE;
    DTS.CODIGO = CODIGO;
    if (DTS.get(DTS.DTSLLAVE)) {
        LOGO = DTS.LOGO.str();
        NIT = DTS.NIT.str();
        RAZON_SOCIAL = DTS.RAZON_SOCIAL.str();
        old_dts = DTS.snapshot();
        DTS.remove();
    }
    DTX.clear();
    DTX.COMPANIA = GLO.CIAUSR.str();
    DTX.INDICE = INDICE;
    DTX.CODIGO = CODIGO;
    if (DTX.get(DTX.DTXLLAVE)) {
        // The per-company values win over the shared ones.
        LOGO = DTX.LOGO.str();
        NIT = DTX.NIT.str();
        RAZON_SOCIAL = DTX.RAZON_SOCIAL.str();
        old_dtx = DTX.snapshot();
        DTX.remove();
    }
}

void CrearDtr::CREAR() {
    std::string index = rt::clip(INDICE);
    TRC.clear();
    TRC.COMPANIA = rt::clip(GLO.CIAUSR.str());
    TRC.INDICE = index;
    if (!TRC.get(TRC.TRCLLAVE)) {
        TRC.DESCRIPCION = "Tabla de " + index;
        TRC.add();
    }

    DTR.clear();
    DTR.INDICE = index;
    if (!DTR.get(DTR.DTRLLAVE)) {
        DTR.clear();
        DTR.INDICE = index;
        DTR.DESCRIPCION = "Tabla de " + index;
        DTR.DFPROMPT = index + " :";
        DTR.IND_CIA = 1;
        DTR.add();
    }

    DTS.clear();
    DTS.INDICE = DTR.INDICE.str();
    DTS.CODIGO = CODIGO;
    if (!DTS.get(DTS.DTSLLAVE)) {
        if (old_dts) {
            DTS.restore(*old_dts);
        } else {
            DTS.clear();
            DTS.LOGO = LOGO.clip();
            DTS.NIT = NIT.clip();
            DTS.RAZON_SOCIAL = RAZON_SOCIAL.clip();
        }
        DTS.INDICE = DTR.INDICE.str();
        DTS.CODIGO = CODIGO;
        DTS.DESCRIPCION = rt::clip(DESCRIPCION);
        DTS.add();
    }

    // A code the company had of its own is restored even when the dimension is no longer
    // kept per company: a replacement loses nothing.
    if (DTR.IND_CIA == 0 && !old_dtx) return;
    DTX.clear();
    DTX.COMPANIA = GLO.CIAUSR.str();
    DTX.INDICE = DTR.INDICE.str();
    DTX.CODIGO = CODIGO;
    if (!DTX.get(DTX.DTXLLAVE)) {
        if (old_dtx) {
            DTX.restore(*old_dtx);
        } else {
            DTX.clear();
            DTX.LOGO = LOGO.clip();
            DTX.NIT = NIT.clip();
            DTX.RAZON_SOCIAL = RAZON_SOCIAL.clip();
        }
        DTX.COMPANIA = GLO.CIAUSR.str();
        DTX.INDICE = DTR.INDICE.str();
        DTX.CODIGO = CODIGO;
        DTX.DESCRIPCION = rt::clip(DESCRIPCION);
        DTX.add();
    }
}

void CrearDtr::run(std::uint8_t mode) {
    switch (mode) {
        case 1:
            CREAR();
            break;
        case 3:
            BORRAR();
            break;
        case 4:
            BORRAR();
            CREAR();
            break;
        default:
            break;
    }
}

}  // namespace

void O_CREARDTR(std::string_view index, std::string_view code, std::string_view description,
                std::uint8_t mode, std::uint8_t) {
    rt::OpenedHere trc(TRC);
    rt::OpenedHere dtr(DTR);
    rt::OpenedHere dts(DTS);
    rt::OpenedHere dtx(DTX);
    CrearDtr w;
    w.INDICE = index;
    w.CODIGO = code;
    w.DESCRIPCION = description;
    w.run(mode);
}
