// The contribution adjustment's recomputation: the month of an employee with an entry and a
// retirement cut into pieces by his novelties, each piece's base prorated by days from the
// return's line and rounded under the minimum-salary controls, each contribution rounded on
// its own, and the pieces summed per contribution.
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/vsy.h"
#include "legal/provision_adjustment/context.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK {
namespace {

// The minimum base of a piece by its days, 1 to 30.
constexpr double kMinimumBase[30] = {18000,  36000,  54000,  71413,  89267,  107120, 125000, 143000,
                                     161000, 179000, 196387, 214240, 232093, 250000, 268000, 286000,
                                     304000, 321360, 339213, 357067, 375000, 393000, 411000, 428480,
                                     446000, 464187, 482040, 500000, 518000, 536000};

// The number formed by the last `n` digits of the whole part of a value.
long last_digits(double value, std::size_t n) {
    // Fewer than n digits gives the whole number: 71413 with n = 3 gives 413, and 20 with n = 3
    // gives 20.
    const std::string whole = std::to_string(rt::to_whole(rt::truncate(value)));
    return static_cast<long>(rt::to_number(whole.substr(whole.size() > n ? whole.size() - n : 0)));
}

}  // namespace

void AjusPrvCco::VERIFICA_DOBLE_LINEA() {
    // Zeroed before the early returns below, so an employee who is not recomputed ends with base
    // 0, which keeps EMPLEADOS from calling PASE_PPR.
    IBCCCF = IBCSENA = IBCICBF = VALORCCF = VALORSENA = VALORICBF = 0;
    QNVS.clear();
    dbg(" VERIFICA_DOBLE_LINEA MUA:EMPLEADO " + MUA.EMPLEADO.clip() + " MUA:ING " + MUA.ING.str() +
        " MUA:RET " + MUA.RET.str());
    if (MUA.ING.blank() || MUA.RET.blank()) return;
    if (!NOVEDADES()) return;
    dbg(" DESPUES DE NOVEDADES LOC:IBCCCF " + rt::num_text(IBCCCF) + " MUA:APOR_CCF  " +
        rt::num_text(MUA.APOR_CCF) + " LOC:VALORCCF " + rt::num_text(VALORCCF));
    // A sum equal to the return's contribution needs no line.
    if (MUA.APOR_CCF == VALORCCF) VALORCCF = 0;
    // Only the value is cleared: the base stays, so EMPLEADOS still hands the employee to
    // PASE_PPR.
    if (MUA.APOR_ICBF == VALORICBF) VALORICBF = 0;
    if (MUA.APOR_SENA == VALORSENA) VALORSENA = 0;
    dbg(" LOC:IBCCCF  LOC:VALORCCF " + rt::num_text(IBCCCF) + " " + rt::num_text(VALORCCF));
}

// Returns false before anything is summed, so false means the six totals are still 0. The F_INI
// order matters: the last row decides whether the month ends in a retirement, and the first is
// skipped when it is an entry.
bool AjusPrvCco::NOVEDADES() {
    const std::string sql =
        "SELECT * FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
        " NVS.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
        " NVS.SERVICIO = " + FNSQLFMT(SERVICIO_NOV) + " AND " +
        " NVS.DOCTO_IDENT = " + FNSQLFMT(EMP.DOCTO_IDENT.clip()) + " AND " +
        " NVS.COD_NOVEDAD IN (" + FNSQLFMT(PSS.NOVED_ING.clip()) + "," +
        FNSQLFMT(PSS.NOVED_RET.clip()) + ")" + " ORDER BY NVS.F_INI";
    dbg("NOVEDADES FILTRADO " + sql);
    {
        rt::OpenedHere n(NVS);
        NVS.send_sql(sql);
        if (failed_statement("", sql)) return false;
        long rows = 0;
        while (NVS.next()) {
            QNVS.push_back(NVS.snapshot());
            // After the loop this holds the code of the last novelty by date, tested below.
            COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
            if (++rows % 100 == 0) rt::yield_events();
        }
        rt::clear_error();
    }
    dbg(" RECORDS(QNVS) " + std::to_string(QNVS.size()) + " LOC:COD_NOVEDAD " + COD_NOVEDAD +
        " PSS:NOVED_RET " + PSS.NOVED_RET.clip());
    if (QNVS.size() < 2) return false;
    if (COD_NOVEDAD == PSS.NOVED_RET.clip()) {
        // A month that ends in a retirement is not recomputed.
        QNVS.clear();
        return false;
    }
    // CALCULAR_APORTE divides by these days, so 0 must stop here.
    if (MUA.DIAS_ARP <= 0) {
        trace_line(" VERIFICA_DOBLE_LINEA EMPLEADO " + MUA.EMPLEADO.clip() +
                   " sin dias en la linea del PILA (MUA:DIAS_ARP 0): base y aporte en 0");
        return false;
    }
    DIAS = MUA.DIAS_ARP;
    BUSCA_MINIMO();
    bool zero_piece_traced = false;
    for (std::size_t i = 0; i < QNVS.size(); ++i) {
        NVS.restore(QNVS[i]);
        // For entry, retirement, entry, the first entry is skipped and the pieces are the
        // retirement's and the second entry's days.
        if (i == 0 && NVS.COD_NOVEDAD.clip() == PSS.NOVED_ING.clip()) continue;
        COD_NOVEDAD = NVS.COD_NOVEDAD.clip();
        DIAS = NVS.DIAS;
        // Also keeps 0 out of the division by DIAS in CONTROL_REDONDEO.
        if (!(DIAS > 0)) {
            // A piece without days has base and contribution 0.
            if (!zero_piece_traced)
                trace_line(" VERIFICA_DOBLE_LINEA EMPLEADO " + MUA.EMPLEADO.clip() + " novedad " +
                           COD_NOVEDAD + " sin dias: base y aporte en 0");
            zero_piece_traced = true;
            continue;
        }
        struct Contribution {
            double rate;
            double* base;
            double* value;
            const char* name;
        };
        // The three contributions share the CCF base and days and differ only in rate, so their
        // summed bases come out equal; the pointers say which totals each one feeds.
        const Contribution each[] = {{MUA.PORC_CCF, &IBCCCF, &VALORCCF, " MUA:PORC_CCF "},
                                     {MUA.PORC_SENA, &IBCSENA, &VALORSENA, " MUA:PORC_SENA "},
                                     {MUA.PORC_ICBF, &IBCICBF, &VALORICBF, " MUA:PORC_ICBF "}};
        for (const Contribution& c : each) {
            MUAIBC = MUA.IBC_CCF;
            MUADIAS = MUA.DIAS_ARP;
            tarifa = c.rate;
            dbg("");
            dbg(" MUA:IBC_CCF " + rt::num_text(MUAIBC) + " MUA:DIAS_ARP " +
                std::to_string(MUADIAS) + c.name + rt::num_text(tarifa) + " LOC:DIAS " +
                rt::num_text(DIAS));
            // Takes MUAIBC, MUADIAS, DIAS and tarifa from the members and leaves its results in
            // IBCF and COTIZACION, to be added before the next call overwrites them.
            CALCULAR_APORTE();
            *c.base += IBCF;
            *c.value += COTIZACION;
        }
    }
    dbg(" --------AL FINAL DE TODOS LOS REDONDEOS MUA:IBC_CCF " + rt::num_text(MUA.IBC_CCF));
    return true;
}

void AjusPrvCco::CALCULAR_APORTE() {
    // 900000 over 30 days gives 300000 for 10. The small subtraction makes an exact half round
    // down.
    IBC = rt::round_to(MUAIBC / static_cast<double>(MUADIAS) * DIAS - 0.0000001, 1);
    dbg(" CALCULAR APORTE LOC:IBC " + rt::num_text(IBC) + " MUAIBC " + rt::num_text(MUAIBC) +
        " MUADIAS " + std::to_string(MUADIAS) + " LOC:DIAS " + rt::num_text(DIAS));
    CONTROL_REDONDEO();
    if (REDONDEA == 1) {
        // With 4 days SAL_MIN is 71413, and an IBC of 71450 would round to 71000, below it, so the
        // base stays 71450.
        IBCF = rt::round_to(IBC - 0.00000001, 1000);
        if (SAL_MIN > IBCF) {
            IBCF = rt::truncate(IBC);
            REDONDEA = 0;
        }
    } else {
        IBCF = rt::truncate(IBCM);
    }
    dbg(" ---IBC AL FINAL DEL REDONDEO " + rt::num_text(IBCF) + " REDONDEA# " +
        std::to_string(REDONDEA) + " CTROLMIN# " + std::to_string(CTROLMIN));
    APORTE = rt::round_to(IBCF * tarifa - 0.00000001, 1);
    APORT_MIN = rt::round_to(SAL_MIN * tarifa - 0.00000001, 1);
    dbg(" CALCULAR APORTE APORTE " + rt::num_text(APORTE) + " LOC:IBCF " + rt::num_text(IBCF) +
        " TARIFA " + rt::num_text(tarifa) + " Ibc Minimo " + rt::num_text(SAL_MIN));
    RED_APOR = 1;
    // A contribution above the minimum's goes straight to rounding by hundreds; one at or below it
    // is decided by its last two digits. At 1 day and rate 0.04 the minimum base gives 720: 20 is
    // not above 50, so 720 stands.
    if (!(APORT_MIN < APORTE)) REDONDEO_APORTE();
    if (RED_APOR != 1) {
        COTIZACION = rt::truncate(APORTE);
        return;
    }
    COTIZACION = rt::round_to(IBCF * tarifa - 0.00000001, 100);
    // At 4 days and rate 0.02 APORT_MIN is 1428: a base of 71450 gives 1429, the hundred would be
    // 1400, so 1429 is kept.
    if (APORT_MIN > COTIZACION) {
        COTIZACION = rt::round_to(IBCF * tarifa - 0.00000001, 1);
        RED_APOR = 0;
    }
    dbg(" COTIZACION " + rt::num_text(COTIZACION) + " LOC:APORT_MIN " + rt::num_text(APORT_MIN) +
        " RED_APOR# " + std::to_string(RED_APOR));
}

void AjusPrvCco::CONTROL_REDONDEO() {
    dbg(" -******CONTROL DE REDONDEO*************");
    CTROLMIN = 1;
    REDONDEA = 1;
    // The piece carried to a 30-day month to compare with the monthly minimum: 100000 in 10 days
    // gives 300000.
    SALARIOIBC = rt::round_to(IBC / DIAS * 30, 1);
    BUSCA_MINIMO();
    SAL_MIN = IBCM;
    // A piece paid at most the legal minimum takes the minimum base of its days.
    EXIT = VSY.SAL_MIN_LEGA >= SALARIOIBC ? 0 : 1;
    if (EXIT == 1) return;
    CTROLMIN = 0;
    // Each entry of kMinimumBase ends in 500 or less, so a piece at the minimum gets REDONDEA 0
    // and its base straight from the table; a new entry ending above 500 would send the piece to
    // rounding by thousands.
    if (last_digits(IBCM, 3) <= 500) REDONDEA = 0;
}

void AjusPrvCco::BUSCA_MINIMO() {
    const double whole = rt::truncate(DIAS);
    // Days with a fraction or outside 1 to 30 leave the earlier IBCM in place.
    if (whole != DIAS || whole < 1 || whole > 30) return;
    IBCM = kMinimumBase[static_cast<int>(whole) - 1];
}

void AjusPrvCco::REDONDEO_APORTE() {
    RED_APOR = 1;
    if (APORTE <= 0) return;
    const long digits = last_digits(APORTE, 2);
    if (digits <= 50) RED_APOR = 0;
    dbg(" VALOR APORTE " + rt::num_text(APORTE) + " ULTIMOS DIGITOS " + std::to_string(digits) +
        " RED_APOR# " + std::to_string(RED_APOR));
}

}  // namespace TOSK
