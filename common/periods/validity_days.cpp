// The social-security validity days of an employee: commercial days from the latest
// entry or transfer-in novelty with an administrator, branch and service to the
// retirement date.
#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "data/globals.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Year and month as one number in month order (2026 and "3" give 202603).
long month_order(std::string_view year, std::string_view month) {
    return static_cast<long>(rt::to_number(year)) * 100 + static_cast<long>(rt::to_number(month));
}

// The first row of the novelty codes into the PSS buffer; false when there is none.
bool load_novelty_codes() {
    if (!PSS.send_sql("SELECT * FROM PSS")) return false;
    return PSS.next();
}

struct BusNvs {
    std::string_view EMP_SS, SUCURSAL, SERVICIO, DOCTO_IDENT;
    rt::Date RETIRO;
    std::uint8_t DEBUG = 0;

    void show(const std::string& text) const {
        if (DEBUG != 0) debug_stop(text);
    }

    double run() {
        rt::OpenedHere nvs(NVS);
        rt::OpenedHere pss(PSS);
        if (!load_novelty_codes()) {
            GLO.F_I = rt::no_date;
            show("No se pudo abrir el PSS dias " + rt::num_text(0) + " fecha vigencia " +
                 trace_date(GLO.F_I));
            // Without the codes no day can be counted: the 0 is no answer, and is counted
            // as a failure.
            show_notice("No se pudo abrir el PSS", "Revise", rt::Icon::Exclamation);
            rt::count_failure();
            return 0;
        }
        rt::Date INGRESO, TRASLADO;
        show("Docto_ident " + std::string(DOCTO_IDENT) + " Emp_ss " + std::string(EMP_SS) +
             " Sucursal " + std::string(SUCURSAL) + " Servicio " + std::string(SERVICIO));
        const std::string statement =
            "Select * from NVS  WHERE NVS.DOCTO_IDENT = " + FNSQLFMT(DOCTO_IDENT) + " AND " +
            "NVS.EMP_SS = " + FNSQLFMT(EMP_SS) + " AND " + "NVS.SUCURSAL = " + FNSQLFMT(SUCURSAL) +
            " AND " + "NVS.SERVICIO = " + FNSQLFMT(SERVICIO) +
            " ORDER BY NVS.COD_NOVEDAD,NVS.ANO,NVS.MES,NVS.F_INI";
        if (!NVS.send_sql(statement)) {
            coded_stop();
        } else {
            const long current_month = month_order(GLO.ANO, GLO.MES);
            while (NVS.next()) {
                // Novelties reported after the current month do not count yet.
                if (month_order(NVS.ANO, NVS.MES) > current_month) continue;
                show("Novedad de ingreso " + PSS.NOVED_ING.clip() + " Novedad de traslado de " +
                     PSS.NOVED_TDA.clip() + " novedad de seg.social " + NVS.COD_NOVEDAD.clip());
                if (NVS.COD_NOVEDAD == PSS.NOVED_ING) {
                    INGRESO = std::max(INGRESO, NVS.F_INI);
                    show("Fecha ingreso " + trace_date(INGRESO) + " fecha inicial nov " +
                         trace_date(NVS.F_INI));
                }
                if (NVS.COD_NOVEDAD == PSS.NOVED_TDA) {
                    TRASLADO = std::max(TRASLADO, NVS.F_INI);
                    show("Fecha traslado de " + trace_date(TRASLADO) + " fecha inicial nov " +
                         trace_date(NVS.F_INI));
                }
            }
        }
        const rt::Date VIGENCIA = std::max(INGRESO, TRASLADO);
        show("Fechas mayor ingreso " + trace_date(INGRESO) + " fecha mayor traslado de " +
             trace_date(TRASLADO) + " fecha vigencia " + trace_date(VIGENCIA));
        GLO.F_I = VIGENCIA;
        double dias = 0;
        if (!VIGENCIA) {
            // Counting from no date would give the days since the calendar's origin.
            trace_line(" O_BUSNVS sin novedad de ingreso ni de traslado para Docto_ident " +
                       rt::clip(DOCTO_IDENT) + " Emp_ss " + rt::clip(EMP_SS) + " Sucursal " +
                       rt::clip(SUCURSAL) + " Servicio " + rt::clip(SERVICIO) + ": dias = 0");
        } else {
            dias = commercial_days_between(RETIRO, VIGENCIA, false);
        }
        show("Fecha vigencia " + trace_date(VIGENCIA) + " fecha Retiro " + trace_date(RETIRO) +
             " Dias " + rt::num_text(dias));
        return dias;
    }
};

}  // namespace

double O_BUSNVS(std::string_view employer_code, std::string_view branch, std::string_view service,
                std::string_view document, rt::Date retirement, std::uint8_t debug) {
    BusNvs b;
    b.EMP_SS = employer_code;
    b.SUCURSAL = branch;
    b.SERVICIO = service;
    b.DOCTO_IDENT = document;
    b.RETIRO = retirement;
    b.DEBUG = debug;
    return b.run();
}
