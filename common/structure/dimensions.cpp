// The checks and descriptions of structure dimensions and their codes.
#include <string>

#include "common/bram.h"
#include "common/structure.h"
#include "data/globals.h"
#include "data/tables/cui.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

std::string VERDTR(std::string_view index, std::uint8_t warn) {
    rt::OpenedHere dtr(DTR);
    DTR.clear();
    DTR.INDICE = rt::clip(index);
    if (!DTR.get(DTR.DTRLLAVE)) {
        // Callers read the buffer afterwards (the per-company flag among others): a
        // missing dimension must leave nothing of the key just tried.
        DTR.clear();
        if (warn) {
            std::string caption = "Debe Crear " + rt::clip(index);
            show_notice(" EN VERDTR  Tabla es obligatoria", caption, rt::Icon::Asterisk,
                        "EN VERDTR Tabla es obligatoria " + caption);
        }
    }
    return DTR.INDICE.str();
}

std::string VERCUI(std::string_view index, std::string_view account, std::uint8_t warn) {
    rt::OpenedHere cui(CUI);
    rt::OpenedHere dtr(DTR);
    CUI.clear();
    CUI.COMPANIA = GLO.CIAUSR.str();
    CUI.CUENTA = account;
    CUI.INDICE = index;
    if (!CUI.get(CUI.CUILLAVE)) CUI.clear();
    // The dimension is looked up through the account's row: an account that does not
    // carry the index finds no dimension even when the dimension is defined.
    DTR.clear();
    DTR.INDICE = CUI.INDICE.str();
    if (!DTR.get(DTR.DTRLLAVE)) {
        DTR.clear();
        // Unlike VERDTR's, this notice is a box under the web host as well.
        if (warn) {
            rt::notice("Tabla es obligatoria", "Debe Crear " + rt::clip(index), rt::Icon::Asterisk);
        }
    }
    return CUI.INDICE.str();
}

std::string DESCRIBEDTS(std::string_view index, std::string_view code) {
    rt::OpenedHere dts(DTS);
    std::string statement = " SELECT * FROM DTS  WHERE  DTS.INDICE = " + FNSQLFMT(index) + " AND " +
                            " DTS.CODIGO = " + FNSQLFMT(code);
    statement = rt::clip(rt::fit_at_most(statement, 10040));
    if (!DTS.send_sql(statement)) {
        write_stop(std::to_string(rt::error_code()) + " " + statement + " " + rt::driver_message());
    }
    if (!DTS.next()) return "No definido";
    return DTS.DESCRIPCION.clip();
}
