// The last pass over every line of the selection: the parafiscal rates by contributor
// type, apprentices and pensioners, the hours worked, the other-parafiscal base and the
// risk rate by operator, nationals working abroad, the mark of a salary at the cap; each
// line written back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/pais.h"
#include "data/tables/pss.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/weplo.h"
#include "integrated/generation/rows_by_key.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// Takes the lines of one period and CNSCAT through a fixed chain of adjustments, working on table
// buffers shared by the whole module. FIN_ACTUALICE_MUA first gathers the keys, then reads each
// line and its employee back and calls the other methods, which return nothing and leave their
// results in MUA or in a mark. VER_COT has to run first, because it loads the TCOT row that the
// parafiscal and apprentice rules read. The operator's rules come after these and work on the
// amounts and days they left. The line is written once, at the end.
std::string upper_clip_final_pass(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

bool is_x_final_pass(const rt::TextStorage& t) {
    return upper_clip_final_pass(t) == "X";
}

// The country of a city through its department; null when a link is missing.
const PaisTable* country_of(const rt::TextStorage& city, KeptRows& kept) {
    // The result points at the shared PAIS buffer, so it holds only until the next call; a caller
    // comparing two countries must finish with the first before asking for the second.
    CIU.clear();
    CIU.CIUDAD = city.str();
    if (!kept.get(CIU, *CIU.CIULLAVE)) return nullptr;
    DEP.clear();
    DEP.DPTO = CIU.DPTO.str();
    if (!kept.get(DEP, *DEP.DEPLLAVE)) return nullptr;
    PAIS.clear();
    PAIS.PAIS = DEP.PAIS.str();
    if (!kept.get(PAIS, *PAIS.PAISLLAVE)) return nullptr;
    return &PAIS;
}

}  // namespace

void Wingenmua17::FIN_ACTUALICE_MUA() {
    rt::OpenedHere mua(MUA), emp(EMP), tcot(TCOT), tnm(TNM), ciu(CIU), dep(DEP), pais(PAIS);
    OPERADOR = P.Tosk4_Operador.str();
    GLO.TREG = 0;
    VAR.DESCRIP = "Update de MUA AL FINAL ";
    redisplay();
    TOPE_MAX = PSS.TOPE_SALMAX * VSY.SAL_MIN_LEGA;
    module_state().TOPEMAX = rt::truncate(TOPE_MAX);
    const std::string debug_employee = upper_clip_final_pass(P.Tosk4_GenMUADebugE);
    // Switched on before the loop so that the statement itself is traced; the loop then narrows
    // the switch to the lines of this one employee.
    if (!debug_employee.empty()) DEBUG = 1;
    SQL = " SELECT * FROM MUA  WHERE  MUA.PER_APO = " +
          FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) + " AND " +
          " MUA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT);
    SQL += employee_conditions("MUA", true,
                               " MUA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ");
    debug(" FIN_ACTUALICE_MUA " + SQL);
    // The statement's order taken as keys alone; each line is then read back by its key, a
    // batch at a time, so that the pass holds a few lines and never writes a line a read in
    // progress would give again.
    if (!MUA.send_sql_streaming(SQL)) {
        ERROR_SQL();
        return;
    }
    std::vector<std::int32_t> keys, employees;
    // A read that fails part-way is reported by the table; the lines before it are updated.
    while (MUA.next()) {
        // Both lists grow by one entry per line, even when the employee has no known record,
        // because the loop uses one index for the two of them.
        keys.push_back(MUA.CNSMUA);
        employees.push_back(selected_record(upper_clip_final_pass(MUA.EMPLEADO)));
    }
    RowsByKey lines(MUA, "CNSMUA", std::move(keys));
    RowsByKey employee_rows(EMP, "CNSEMP", std::move(employees), EMP_TABLE);
    // On a server the lines written back go together, several in one statement, their trace
    // lines behind them; a statement that reads the lines sends them first.
    const HeldLinesOfPass held(MUA, HELD_LINES);
    long pass = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!WEB) event_pass(pass);
        // A line that cannot be read back is traced and counted as a failure, and the pass goes on
        // with the next.
        if (!lines.load(i)) {
            trace(" FIN_ACTUALICE_MUA " + rt::error_text() + " GET MUA:CNSMUA " +
                  std::to_string(lines.key(i)) + " " + rt::driver_message());
            rt::count_failure();
            continue;
        }
        if (!debug_employee.empty())
            DEBUG = upper_clip_final_pass(MUA.EMPLEADO) == debug_employee ? 1 : 0;
        const std::string code = upper_clip_final_pass(MUA.EMPLEADO);
        if (!find_selected(code)) {
            continue;
        }
        // A selected employee without his record's identity is read by his code.
        if (!employee_rows.load(i) && !get_emp(code)) continue;
        // The order matters: VER_COT fills in missing rates and the CCF code, and APRENDIZ may
        // then blank them. The other way round, the defaults would come back on an apprentice's
        // line.
        VER_COT();
        APRENDIZ();
        MUA.CAMPO3 = "1";
        MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
        // The line's own payroll type, read once and only when the hours need it.
        double hours = -1;
        // A negative value means not read yet, so a payroll type that gives 0 hours is still read
        // only once.
        const auto hours_per_day = [&] {
            if (hours < 0) hours = line_hours_per_day("FIN_ACTUALICE_MUA");
            return hours;
        };
        const std::string tag = upper_clip_final_pass(MUA.CAMPO1);
        if (tag == "TIPO2NWNVS_SINARPS" || tag == "TIPO2NWNVS_ ADDS" ||
            tag == "TIPO2NWNVS_SINARPC" || tag == "TIPO2NWNVS_ ADDC" || tag == "TIPO2NWSLN_" ||
            tag == "TIPO2NWSLN_ ADD" || tag == "TIPO2NWNVS_ ADD") {
            // Not final for operators 1 and 2, whose branches below work out hours again when they
            // find 0.
            MUA.HORASLAB = 0;
        } else {
            const std::string grouping = upper_clip_final_pass(P.Tosk_AgrupLab);
            // With any other grouping the line keeps the hours it came with. For example, 30 days
            // at 8 hours give 240.
            if (grouping == "N" || grouping.empty()) MUA.HORASLAB = MUA.DIAS_CCF * hours_per_day();
        }
        // Without a CCF contribution all three rates go to 0, whatever the other two amounts are;
        // SENA and ICBF otherwise depend each on its own amount. This also takes back a default
        // rate that VER_COT gave to a line with no contribution.
        if (MUA.APOR_CCF == 0) MUA.PORC_CCF = MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        if (MUA.APOR_SENA == 0) MUA.PORC_SENA = 0;
        if (MUA.APOR_ICBF == 0) MUA.PORC_ICBF = 0;
        const std::string operador = upper_clip_final_pass(OPERADOR);
        const bool origin_e = upper_clip_final_pass(MUA.ORIGEN) == "E";
        // Leaves the base as it stands only when all three contributions are non-zero and the
        // origin is not E.
        const auto other_parafiscal_off = [&] {
            if (MUA.APOR_CCF == 0 || MUA.APOR_SENA == 0 || MUA.APOR_ICBF == 0 || origin_e) {
                MUA.IBC_OTROPAR = 0;
            }
        };
        // A suspension's days are not worked: its hours stay 0.
        const bool suspension = is_x_final_pass(MUA.SLN);
        if (operador == "1") {
            if (MUA.HORASLAB == 0 && !suspension) MUA.HORASLAB = MUA.DIAS_CCF * hours_per_day();
            if (MUA.COTIZ_ARP == 0) MUA.PORC_ARP = 0;
            // An apprentice's line changed from E to N by ACTUALIZA_APRENDIZ also passes here,
            // with IBC_CCF already 0, so its base becomes 0.
            if (upper_clip_final_pass(MUA.ORIGEN) == "N") MUA.IBC_OTROPAR = MUA.IBC_CCF;
        } else if (operador == "6") {
            other_parafiscal_off();
            if (MUA.COTIZ_ARP == 0) MUA.PORC_ARP = 0;
        } else if (operador == "2") {
            other_parafiscal_off();
            // Must precede the novelty test below, which sets the hours to 0; afterwards, this
            // line would fill them in again.
            if (MUA.HORASLAB == 0) MUA.HORASLAB = MUA.DIAS_CCF * hours_per_day();
            if (is_x_final_pass(MUA.SLN) || !MUA.VAC.blank() || is_x_final_pass(MUA.IGE) ||
                is_x_final_pass(MUA.LMA) || MUA.DIAS_INCAP > 0) {
                MUA.COTIZ_ARP = 0;
                MUA.HORASLAB = 0;
                MUA.PORC_ARP = 0;
            }
        } else if (operador == "4") {
            MUA.IBC_OTROPAR = MUA.IBC_CCF;
        } else if (MUA.COTIZ_ARP == 0) {
            MUA.PORC_ARP = 0;
        }
        // Placed after the operator's branches because it replaces the base they chose. With
        // IBC_CCF 1,000,000 the base is 1,000,000 if there is a SENA contribution, else 0.
        if (P.Tosk4_MnjOtroPar.clip() == "S") {
            MUA.IBC_OTROPAR = MUA.APOR_SENA > 0 ? MUA.IBC_CCF : 0;
        }
        COL_EXT1();
        SAL_MAXIMO();
        put_line("FIN_ACTUALICE_MUA");
    }
}

// Loads the line's contributor type into TCOT for the methods that follow. A UPC line returns
// before that and leaves the previous line's row in the buffer, which is why APRENDIZ returns on
// the same tag.
void Wingenmua17::VER_COT() {
    if (upper_clip_final_pass(MUA.CAMPO1) == "UPC") return;
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = MUA.TIPO_COTIZANTE.str();
    if (!KEPT_ROWS.get(TCOT, *TCOT.TCOTLLAVE)) {
        trace("     TABLA TCOT NO EXISTE PARA MUA:EMPLEADO " + MUA.EMPLEADO.clip() +
              " MUA:TIPO_COTIZANTE " + MUA.TIPO_COTIZANTE.str());
        // Blanked so that APRENDIZ, which still runs, finds no type and applies no apprentice
        // rule.
        TCOT.clear();
        return;
    }
    if (MUA.COD_CCF.blank()) MUA.COD_CCF = EMP.CDG_CCF.str();
    MUA.CDG_CCF = MUA.COD_CCF.str();
    // An added novelty line: "ADD" anywhere in its tag.
    if (upper_clip_final_pass(MUA.CAMPO1).find("ADD") != std::string::npos) {
        // These lines return before the default rates are given: a rate without a contribution
        // goes to 0 and the others stay as they are.
        if (MUA.APOR_SENA <= 0) MUA.PORC_SENA = 0;
        if (MUA.APOR_ICBF <= 0) MUA.PORC_ICBF = 0;
        if (MUA.APOR_CCF <= 0) MUA.PORC_CCF = 0;
        return;
    }
    PARAFISCALES_final();
}

// Gives default rates only where the line has none, and only for contributor types with
// COT_PARAFISCALES at 1.
void Wingenmua17::PARAFISCALES_final() {
    if (TCOT.COT_PARAFISCALES != 1) return;
    const std::string tag = upper_clip_final_pass(MUA.CAMPO1);
    if (tag == "TIPO2NWNVS_SINARPS" || tag == "TIPO2NWNVS_ ADDS") {
        MUA.PORC_CCF = MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        MUA.APOR_CCF = MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        return;
    }
    // The CCF default needs a contribution above 0. The SENA and ICBF defaults below do not look
    // at theirs, and lines of origin E do not get them.
    if (MUA.PORC_CCF <= 0 && tag != "TIPO2NWSLN_SINARP" && MUA.APOR_CCF > 0) MUA.PORC_CCF = 0.04;
    if (upper_clip_final_pass(MUA.ORIGEN) == "E") return;
    if (MUA.PORC_SENA <= 0) MUA.PORC_SENA = 0.02;
    if (MUA.PORC_ICBF <= 0) MUA.PORC_ICBF = 0.03;
}

void Wingenmua17::APRENDIZ() {
    if (upper_clip_final_pass(MUA.CAMPO1) == "UPC") return;
    // Reset for each line, so that an apprentice's mark does not carry over to the next.
    APRENDIZ_MARK = 0;
    const std::string type = upper_clip_final_pass(TCOT.TIPO_COTIZANTE);
    const bool zero_fund_rates = upper_clip_final_pass(P.Tosk4_CERA_PORC_CCF) == "S";
    if (type == "AS1" || type == "AS2" || type == "ES1" || type == "20" || type == "19" ||
        type == "12") {
        APRENDIZ_MARK = 1;
    } else if (type == "DP2" || type == "DP4" || type == "PE") {
        MUA.VALOR2 = MUA.DIAS_PENS;
        if (MUA.SUBCTA_SOLIDARIDAD <= 0) MUA.VALOR2 = 0;
        if (zero_fund_rates && type != "DP2") MUA.PORC_ICBF = MUA.PORC_SENA = MUA.PORC_CCF = 0;
    }
    if (MUA.PENSIONADO.clip() == "1") {
        MUA.VALOR2 = MUA.DIAS_PENS;
        if (MUA.SUBCTA_SOLIDARIDAD <= 0) MUA.VALOR2 = 0;
        // Example: 15 pension days, no solidarity subaccount and a solidarity contribution above 0
        // take VALOR2 from 15 to 0 and then to 30.
        if (MUA.APOR_SOLIDARIDAD > 0 && MUA.VALOR2 == 0) MUA.VALOR2 = 30;
        if (zero_fund_rates) {
            MUA.PORC_ICBF = MUA.PORC_SENA = MUA.PORC_CCF = 0;
            // Both codes are blanked because VER_COT may just have filled them from the employee.
            MUA.CDG_CCF = "";
            MUA.COD_CCF = "";
            MUA.IBC_CCF = 0;
            MUA.APOR_CCF = 0;
        }
    }
    const std::string code = upper_clip_final_pass(TCOT.COD_TIPO);
    if (code == "12" || code == "19" || code == "23" || code == "20") APRENDIZ_MARK = 1;
    // Lowers the CCF days to the risk days and never raises them: 30 against 20 becomes 20. The
    // hours are worked out later from the result.
    if (MUA.DIAS_CCF > MUA.DIAS_ARP) MUA.DIAS_CCF = static_cast<std::int16_t>(MUA.DIAS_ARP);
    if (APRENDIZ_MARK == 1) ACTUALIZA_APRENDIZ();
}

// Removes the line's parafiscal amounts, rates and bases. With DIAS_CCF at 0, any hours computed
// later in the pass also come to 0.
void Wingenmua17::ACTUALIZA_APRENDIZ() {
    const std::string code = upper_clip_final_pass(TCOT.COD_TIPO);
    if (code == "12") MUA.VST = "";
    if (upper_clip_final_pass(MUA.ORIGEN) == "E") MUA.ORIGEN = "N";
    MUA.APOR_CCF = MUA.PORC_CCF = MUA.IBC_CCF = 0;
    MUA.PORC_SENA = MUA.PORC_ICBF = MUA.APOR_SENA = MUA.APOR_ICBF = 0;
    MUA.DIAS_CCF = 0;
    if (code == "12" || code == "19") MUA.COD_CCF = "";
    const bool pays_risks_20 = P.TOSK4_PagArlCot20.clip() != "N";
    // The pension fund code survives only on a line whose own COD_TIPO is 20, and only if the
    // parameter is not N; a blank parameter counts as yes.
    if (!(MUA.COD_TIPO.clip() == "20" && pays_risks_20)) MUA.COD_AFP_ACTUAL = "";
    const std::string type = upper_clip_final_pass(TCOT.TIPO_COTIZANTE);
    if ((type == "AS1" || type == "ES1" || type == "20") && P.TOSK4_PagArlCot20.clip() == "N") {
        MUA.DIAS_ARP = 0;
    }
}

void Wingenmua17::COL_EXT() {
    COL_EXT_MARK = 0;
    const PaisTable* born = country_of(EMP.CIUDAD_N, KEPT_ROWS);
    // Tested before the second lookup, which overwrites the row that `born` points to.
    if (born == nullptr || born->IDLOCAL == 0) return;
    const PaisTable* works = country_of(EMP.CIUDAD_TRABAJA, KEPT_ROWS);
    if (works == nullptr || works->IDLOCAL != 0) return;
    // Reached only when the birth country has IDLOCAL non-zero and the work country has it 0; a
    // missing link in either chain leaves the mark at 0.
    COL_EXT_MARK = 1;
}

void Wingenmua17::COL_EXT1() {
    COL_EXT();
    if (COL_EXT_MARK != 1) return;
    MUA.IBC_SALUD = 0;
    MUA.DIAS_SALUD = 0;
    MUA.COTIZ_SALUD = 0;
}

void Wingenmua17::SAL_MAXIMO() {
    module_state().TOPEMAX = rt::truncate(TOPE_MAX);
    if (P.TOSK4_SAL_MAXIMO.clip() != "S") return;
    // The cap in proportion to the health days: 30,000,000 over 10 days gives 10,000,000. The test
    // below uses the whole cap, not this figure.
    TOPEMAXDIA = rt::round_to(module_state().TOPEMAX / 30 * MUA.DIAS_SALUD, 1);
    debug(" SAL_MAXIMO TOPEMAX$ " + rt::num_text(module_state().TOPEMAX) + " TOPEMAXDIA$ " +
          rt::num_text(TOPEMAXDIA) + " MUA:SALARIO " + rt::num_text(MUA.SALARIO));
    // A salary equal to the cap is marked too. A return here or below leaves VST as it was instead
    // of clearing it.
    if (MUA.SALARIO < module_state().TOPEMAX) return;
    const std::string lma = upper_clip_final_pass(MUA.LMA);
    if (is_x_final_pass(MUA.VAC) || is_x_final_pass(MUA.IGE) || is_x_final_pass(MUA.SLN) ||
        lma == "X" || lma == "P" || MUA.DIAS_INCAP > 0) {
        return;
    }
    MUA.VST = "X";
}

}  // namespace TOSK4
