// The branch browse of the PILA export: the branches with return lines in the module's
// period, only those with lines of employees the user may see when the user's data access
// is restricted.
#include <string>

#include "common/access.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mua.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "integrated/flatfile.h"
#include "integrated/tosk4.h"
#include "runtime/browse.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

constexpr const char* kKey = "Tosk4:SlcSUC";

struct Slcsuc : rt::BrowseWindow {
    weplo::Frame frame;
    Slcsuc()
        : rt::BrowseWindow(kKey, "Consulta de Sucursales", SUC, "SELECT * FROM SUC", "SUCURSAL") {
        columns = {"SUCURSAL",  "NIT",      "DV",   "NOMBRE_SUC", "ARP",
                   "DIRECCION", "TELEFONO", "DPTO", "CIUDAD",     "REPR_LEGAL"};
    }
    bool Init() override {
        WEP.PROCESO = kKey;
        if (!frame.open(*this, "TOSK4", kKey, {"?Select:2", "?SUC:SUCURSAL", "?Close", "?Help"})) {
            return false;
        }
        rights_sum = frame.rights_sum;
        sql_filter = branch_filter();
        return rt::BrowseWindow::Init();
    }
};

}  // namespace

std::string branch_filter() {
    WEP.SELFSV = SelfServiceGroup{};
    WEP.SELFSV.TABLA = "EMP";
    O_VERSELFSV(0, 9);
    const std::string period = FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip());
    if (GLO.FILTRO_SELF.blank()) {
        return " SUCURSAL IN(SELECT MUA.SUCURSAL FROM MUA  WHERE  MUA.PER_APO = " + period + ")";
    }
    return " SUCURSAL IN(SELECT MUA.SUCURSAL FROM MUA  WHERE  MUA.PER_APO = " + period + " AND " +
           " MUA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP " + " WHERE " + GLO.FILTRO_SELF.clip() +
           "))";
}

void SLCSUC() {
    rt::OpenedHere mua(MUA), suc(SUC);
    Slcsuc browse;
    browse.Run();
}

}  // namespace TOSK4
