// The split of the month's lines that carry novelties: the lines chosen, each line's cap
// (lowered by the employee's own amount when told), and, for the novelties other than
// income and retirement, the line rewritten with the days no novelty covers and the
// bases and contributions of those days.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/rounding.h"
#include "common/sql_literals.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "integrated/generation/rows_by_key.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string upper_clip(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

bool is_x(const rt::TextStorage& t) {
    return upper_clip(t) == "X";
}

// Contributor types whose lines are never split.
bool never_split(const rt::TextStorage& type) {
    const std::string t = type.clip();
    return t == "56" || t == "55";
}

double absolute(double x) {
    return x < 0 ? -x : x;
}

}  // namespace

// Builds the conditions appended to a statement on the table named by the prefix, each opening
// with AND, so the statement must already have a WHERE. LISTA goes in as it stands and must
// therefore already hold quoted literals parted by commas, as AGREGAR_LISTA leaves them.
std::string Wingenmua17::run_filters(std::string_view prefix) const {
    const std::string p(prefix);
    // The subquery is left open on purpose: the self filter below adds its own WHERE and the
    // closing parenthesis, and employee_conditions receives the same open text.
    const std::string employees =
        " " + p + ".EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ";
    std::string out;
    if (SUCMARCADAS == 1) out += " AND  " + p + ".SUCURSAL IN (" + rt::clip(LISTA) + ")";
    if (!GLO.FILTRO_SELF.blank()) {
        out += " AND " + employees + " WHERE " + GLO.FILTRO_SELF.clip() + ")";
    }
    return out + employee_conditions(p, true, employees);
}

// Works in two passes: the first only collects the keys of the lines with novelties into QMUA, and
// the second reads each line back and splits it. Splitting during the first read would change the
// table under the open query.
void Wingenmua17::INICIA_DOBLE_LINEA() {
    rt::OpenedHere mua(MUA), emp(EMP), nvs(NVS), tnm(TNM), tim(TIM);
    QMUA.free();
    OPERADOR = P.Tosk4_Operador.str();
    // The period is year and month joined as text, so 2025 and 07 look for 202507. Vacation is
    // chosen by any mark above blank, while the other marks must be X; DOBLE_LINEA_OTRAS later
    // accepts only X for vacation too.
    SQL = " SELECT * FROM MUA  WHERE  MUA.PER_APO = " +
          FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) + " AND " +
          " MUA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT) + " AND (" + " MUA.SLN = " + FNSQLFMT("X") +
          " OR " + " MUA.ING = " + FNSQLFMT("X") + " OR " + " MUA.RET = " + FNSQLFMT("X") + " OR " +
          " MUA.IGE = " + FNSQLFMT("X") + " OR " + " MUA.LMA = " + FNSQLFMT("X") + " OR " +
          " MUA.DIAS_INCAP > " + FNSQLFMT("0") + " OR " + " MUA.VAC > " + FNSQLFMT("") + " )";
    SQL += run_filters("MUA");
    const std::string debug_employee = upper_clip(P.Tosk4_GenMUADebugE);
    if (DEBUG || !debug_employee.empty()) trace(" INICIA_DOBLE_LINEA FILTRO " + SQL);
    // Read as the loop goes: the loop writes nothing, and keeps each line's key alone.
    if (!MUA.send_sql_streaming(SQL)) {
        ERROR_SQL();
        return;
    }
    long pass = 0;
    while (MUA.next()) {
        if (!WEB) {
            event_pass(pass);
            ++AVANCE;
        }
        // With an employee named for debugging, DEBUG is set again at each line, so the detailed
        // trace covers that employee alone.
        if (!debug_employee.empty()) DEBUG = upper_clip(MUA.EMPLEADO) == debug_employee ? 1 : 0;
        VAR.DESCRIP = "cargando DOBLE LINEA Empleado " + MUA.EMPLEADO.str();
        redisplay();
        if (never_split(MUA.COD_TIPO)) continue;
        const std::string code = upper_clip(MUA.EMPLEADO);
        if (!find_selected(code)) continue;
        QMUA.buffer = QmuaEntry{};
        QMUA.buffer.CNSMUA = MUA.CNSMUA;
        QMUA.buffer.EMPLEADO = MUA.EMPLEADO.str();
        QMUA.add();
    }
    // The loop also ends when a read fails; only the "no record" code means that the lines simply
    // ran out.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();

    // The list taken before any change; each line read back by its key, a batch at a time
    // (each step writes only its own line and adds new ones).
    std::vector<std::int32_t> keys;
    keys.reserve(QMUA.entries().size());
    for (const QmuaEntry& e : QMUA.entries()) keys.push_back(e.CNSMUA);
    RowsByKey lines(MUA, "CNSMUA", std::move(keys));
    for (long i = 1; i <= QMUA.records(); ++i) {
        QMUA.get(i);
        if (!WEB) {
            event_pass(pass);
            ++AVANCE;
        }
        if (!debug_employee.empty())
            DEBUG = upper_clip(QMUA.buffer.EMPLEADO) == debug_employee ? 1 : 0;
        // QMUA counts its records from 1 and the keys from 0, and both were filled in the same
        // order. A line that can't be loaded is passed over.
        if (!lines.load(static_cast<std::size_t>(i - 1))) continue;
        if (never_split(MUA.COD_TIPO)) continue;
        if (upper_clip(MUA.CAMPO1) == "UPC") continue;  // a dependant's line is not split
        VAR.DESCRIP = "DOBLE LINEA Empleado " + MUA.EMPLEADO.str() + " TOPEMAX_ORGN$ 0";
        redisplay();
        LINEA_SLN = 0;
        // Taken before the split, because DIAS_NORMALES overwrites the row in MUA's buffer.
        SAVMUA = MUA.snapshot();
        IBCPENSION = MUA.IBC_PENSION;
        SUBCTA_SOLID = MUA.SUBCTA_SOLIDARIDAD;
        debug(" INICIA_DOBLE_LINEA EMPLEADO " + MUA.EMPLEADO.clip() + " CNSMUA " +
              std::to_string(MUA.CNSMUA) + " IBC_PENSION " + rt::num_text(IBCPENSION) + " ING " +
              MUA.ING.clip() + " RET " + MUA.RET.clip() + " SLN " + MUA.SLN.clip() + " PORC_CCF " +
              rt::num_text(MUA.PORC_CCF) + " ORIGEN " + MUA.ORIGEN.clip());
        VERIFICA_DOBLE_LINEA();
    }
    QMUA.free();
}

// Clears what the previous line left behind before splitting this one. MNJTOPMAX matters most: the
// cap check only ever raises it to 1, so a mark left over would cap the contributions of the next
// employee. The income and retirement step goes first because it resets IYR_SLN, which the second
// step reads.
void Wingenmua17::VERIFICA_DOBLE_LINEA() {
    MNJTOPMAX = 0;
    QNVS.free();
    QSLN.free();
    QLVST.free();
    ORIGEN = upper_clip(MUA.ORIGEN);
    TOPE_MAX = TOPE_MAX2;  // each line starts from the run's cap
    validaTopEMP();
    DOBLE_LINEA_INGRET();
    DOBLE_LINEA_OTRAS();
}

// Lowers the cap of this line by a worker variable of the employee, when the parameter is S and
// the variable's number is above 0. With a cap of 30,000,000 and a variable of 4,000,000, TOPE_MAX
// becomes 26,000,000; it never goes below 0.
void Wingenmua17::validaTopEMP() {
    if (P.Tosk4_ValidaTopEMP.clip() != "S") return;
    const long n = rt::to_long(P.Tosk4_NroVarEMP.clip());
    if (n <= 0) return;
    // The worker variable of the line's own employee.
    if (!get_emp(MUA.EMPLEADO.clip())) {
        trace(" validaTopEMP EMPLEADO NO ENCONTRADO " + MUA.EMPLEADO.clip());
        return;
    }
    const double before = TOPE_MAX;
    const double v = LEERVRBTRB(static_cast<std::uint8_t>(n));
    if (v > 0) {
        TOPE_MAX -= v;
        if (TOPE_MAX <= 0) TOPE_MAX = 0;
    }
    debug(" validaTopEMP Tosk4:NroVarEMP " + P.Tosk4_NroVarEMP.clip() + " variable " +
          rt::num_text(v) + " LOC:TOPE_MAX antes " + rt::num_text(before) + " despues " +
          rt::num_text(TOPE_MAX));
}

void Wingenmua17::DOBLE_LINEA_INGRET() {
    IYR_SLN = 0;
    std::string flags = "0000000";
    if (is_x(MUA.ING)) flags[0] = '1';
    if (is_x(MUA.RET)) flags[1] = '1';
    novedad = flags;
    module_state().TIPOREG = 0;
    // Only the first two flags can be set here, so the call is reached just for 1100000, a line
    // with both income and retirement. Either mark alone leaves the line as it is.
    if (flags != "0000000" && flags != "1000000" && flags != "0100000") NOVEDADES_INRET();
}

// Flags the novelties in positions 2 to 6, counted from 0: a suspension with 3 incapacity days
// gives 0010001. Income and retirement stay 0, so a line with only those marks ends here.
void Wingenmua17::DOBLE_LINEA_OTRAS() {
    std::string flags = "0000000";
    if (is_x(MUA.SLN)) flags[2] = '1';
    if (is_x(MUA.VAC)) flags[3] = '1';
    if (is_x(MUA.IGE)) flags[4] = '1';
    if (is_x(MUA.LMA)) flags[5] = '1';
    if (MUA.DIAS_INCAP > 0) flags[6] = '1';
    novedad = flags;
    module_state().TIPOREG = 0;
    debug(" DOBLE_LINEA_OTRAS loc:novedad " + flags + " LOC:IYR_SLN " + std::to_string(IYR_SLN));
    if (flags == "0000000") return;
    if (IYR_SLN == 1) return;  // the income and retirement lines took the novelties
    LINEAS_OTRAS_NVS();
}

// Reads the novelties' days and values from columns of the line whose names speak of other things,
// such as vacation days from DIAS_FOND_PEN. Do it before the row is rewritten. Days held as
// amounts or text are cut to whole days.
void Wingenmua17::carried_novelty_values() {
    DIASVAC_T = MUA.DIAS_FOND_PEN;
    VALORVACT = MUA.VALOR_ACU;
    BaseVac = MUA.TIPOSLN.str();
    VALORIGE = MUA.VAL_TOTAL_INC;
    DIASIGE = static_cast<std::int32_t>(rt::truncate(MUA.SALDO_COTIZACION_EPS));
    VALORLMA = MUA.VAL_TOTAL_LMA;
    DIASLMA =
        static_cast<std::int32_t>(rt::truncate(rt::to_number(MUA.NUM_AUT_PAG_LMA_SALUD.clip())));
    VALORLIC = MUA.SALDO_UPC;
    DIASLIC = static_cast<std::int32_t>(rt::truncate(MUA.VAL_OTROS_ARP));
    VALORARL = MUA.VAL_TOTAL_INC_ARP;
    DIASARL = static_cast<std::int32_t>(rt::truncate(MUA.SALDO_COTIZACION_ARP));
    if (DIASVAC_T <= 0) DIASVAC_T = 0;
    if (VALORVACT <= 0) VALORVACT = 0;
}

void Wingenmua17::LINEAS_OTRAS_NVS() {
    COD_NOVEDAD = "";
    if (!get_emp(MUA.EMPLEADO.clip())) {
        trace(" EMPLEADO NO ENCONTRADO REVISE - " + MUA.EMPLEADO.clip());
        return;
    }
    carried_novelty_values();
    GRABAR_QSLN();
    DIA_TOT = DIA_OTR + DIA_SLN;
    VAL_TOT = VAL_OTR + VAL_SLN;
    // Without days, value or queued novelties the method leaves before DIAS_NORMALES can rewrite
    // the row.
    if (DIA_TOT <= 0 || VAL_TOT <= 0 || QSLN.records() == 0) return;
    module_state().TIPOREG = 1;
    SLN_SARP = 0;
    // These copies keep the amounts of the whole line for the steps that follow, since
    // DIAS_NORMALES replaces them in the row with those of the normal days.
    MUASUBCTA_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD;
    MUASUBCTA_SUBSISTENCIA = MUA.SUBCTA_SUBSISTENCIA;
    MUAIBC_SALUD = MUA.IBC_SALUD;
    MUAAPORTESENA = MUA.APOR_SENA;
    MUAVALOR_CREE = MUA.VALOR_CREE;
    MUAAPORTEICBF = MUA.APOR_ICBF;
    MUADIAS_CCF = MUA.DIAS_CCF;
    MUAAVP = MUA.AVP.str();
    DIAS_NORMALES();
    LEER_QSLN();
}

// Rewrites the line for the days without novelties, service by service. Each block sets SERVICIO,
// tarifa, DIAS and the bases, calls the shared arithmetic, and copies COTIZA out before the next
// call overwrites it. The order counts: pension reuses the health base, and the fund's base is
// compared with the risk base.
void Wingenmua17::DIAS_NORMALES() {
    LOC_COL_EXT = 0;
    const std::string code = upper_clip(MUA.EMPLEADO);
    if (find_selected(code)) {
        LOC_COL_EXT = static_cast<std::int32_t>(rt::to_long(QEMP.buffer.COL_EXT.clip()));
    }
    DIAORDANTREV = rt::to_number(MUA.CONVENIO.clip());
    // A national working abroad counts the normal days on the pension days.
    if (LOC_COL_EXT == 1 && MUA.DIAS_SALUD == 0 && MUA.IBC_SALUD == 0) {
        MUA.DIAS_SALUD = MUA.DIAS_PENS;
        MUA.IBC_SALUD = MUA.IBC_PENSION;
    }
    DIA_SLN = DIA_TOT;
    VAL_SLN = VAL_TOT;
    // With 30 health days and 12 days of novelties, 18 normal days remain.
    DIAS = MUA.DIAS_SALUD - DIA_SLN;
    SALARIO = MUA.SALARIO;
    TIPONVS = "";
    VSTSINARL = 0;
    debug(" DIAS_NORMALES EMPLEADO " + MUA.EMPLEADO.clip() + " LOC:DIAS " + std::to_string(DIAS) +
          " LOC:VAL_SLN " + rt::num_text(VAL_SLN) + " LOC:VAL_PAR " + rt::num_text(VAL_PAR) +
          " LOC:VAL_PAR1 " + rt::num_text(VAL_PAR1));

    if (DIAS <= 0) {
        // The novelties cover the month: the novelty lines take over the row.
        SLN_SARP = 1;
        VSTSINARL = MUA.IBC_SALUD - VAL_SLN;
        if (VSTSINARL <= 0) VSTSINARL = 0;
        if (VAL_PAR < MUA.IBC_CCF) {
            // VAL_PAR1 follows only if it was equal to VAL_PAR, so the test must come before
            // VAL_PAR changes.
            if (VAL_PAR == VAL_PAR1) VAL_PAR1 = MUA.IBC_CCF;
            VAL_PAR = MUA.IBC_CCF;
        }
        return;
    }

    // Health.
    if (nuev_redon()) {
        DATO = MUA.IBC_SALUD - VAL_SLN;
        IBC = redondeo(DATO, "1");
    } else {
        IBC = rt::round_to(MUA.IBC_SALUD - VAL_SLN - 0.0000001, 1);
    }
    BASICOPROP = MUA.SALARIO / 30 * DIAS;
    // Any fraction goes up to the next peso: a salary of 1,000,001 over 18 days gives 600,000.6
    // and becomes 600,001.
    if (BASICOPROP != rt::truncate(BASICOPROP)) BASICOPROP = rt::truncate(BASICOPROP) + 1;
    const std::string operador = OPERADOR.clip();
    if (operador == "1") {
        // Within 100 of the proportional basic salary the base is raised to it.
        DIF = absolute(IBC - BASICOPROP);
        // Beyond 100 the proportional salary is replaced by the base, which turns the next test
        // off. A base of 599,950 against 600,001 is raised to 600,001, while 600,050 stays, as the
        // base is never lowered here.
        if (DIF > 100) BASICOPROP = IBC;
        if (BASICOPROP > IBC) IBC = BASICOPROP;
        IBCF = IBC;
    }
    SERVICIO = "SALUD";
    tarifa = MUA.PORC_SALUD;
    tarifas = tarifa;
    // Applies the rounding, the minimum for DIAS and the cap. It also sets TOPEMAX and MNJTOPMAX,
    // which the pension contribution below relies on.
    CALCULA_IBC();
    DIF = absolute(IBCF - MUA.IBC_ARP);
    // For the same days, small differences between the health and risk bases are removed. With
    // operator 1 and a difference of exactly 1, the risk base takes the health base; otherwise, up
    // to 2, health takes the risk base.
    if (operador == "1" && IBCF != MUA.IBC_ARP && MUA.DIAS_ARP == DIAS && DIF == 1) {
        MUA.IBC_ARP = IBCF;
    }
    if (IBCF != MUA.IBC_ARP && MUA.DIAS_ARP == DIAS && DIF <= 2) {
        IBCF = MUA.IBC_ARP;
        IBC = MUA.IBC_ARP;
    }
    IBCSF = IBCF;
    DIAS_S = DIAS;
    // Replaced only now, because the comparisons above need the risk base the line came with.
    MUA.IBC_ARP = IBC;
    REDONDEAR_APOR();
    VALORSF = COTIZA;

    // Pension: the health base of the normal days.
    SERVICIO = "PENSION";
    if (MUA.IBC_PENSION == 0) {
        IBCPE = 0;
        VALORPE = 0;
        PORCENT_PENSION = MUA.PORC_PENSION;
        SUBCTA_SOLIDARIDAD = 0;
        SUBCTA_SUBSISTENCIA = 0;
    } else {
        // REDONDEAR_APOR reads these shared fields. CALCULA_IBC is not called again, so pension
        // keeps the health base already rounded and capped.
        DIAS = DIAS_S;
        IBC = IBCSF;
        IBCF = IBCSF;
        tarifa = MUA.PORC_PENSION;
        REDONDEAR_APOR();
        IBCPE = IBCF;
        VALORPE = COTIZA;
        DIAS_P = DIAS;
    }
    if (P.Tosk4_TipCalcFondo.clip() == "P") {
        // The line's sub-accounts stay whole on the normal-days line.
        SUBCTA_SOLIDARIDAD = MUASUBCTA_SOLIDARIDAD > 0 ? MUASUBCTA_SOLIDARIDAD : 0;
        // Emptied once handed over, so that later steps find nothing left to distribute.
        MUASUBCTA_SOLIDARIDAD = 0;
        SUBCTA_SUBSISTENCIA = MUASUBCTA_SUBSISTENCIA > 0 ? MUASUBCTA_SUBSISTENCIA : 0;
        MUASUBCTA_SUBSISTENCIA = 0;
    } else {
        SOLIDARIDAD();
    }

    // Occupational risks, on the risk base as aligned above.
    DIAS = MUA.DIAS_ARP;
    IBC = MUA.IBC_ARP;
    IBCF = MUA.IBC_ARP;
    tarifa = MUA.PORC_ARP;
    SERVICIO = "RIESGOS";
    REDONDEAR_APOR();
    IBCRP = IBCF;
    DIAS_R = DIAS;
    VALORAR = COTIZA;
    // The first risk contribution is discarded and calculated again, since both its base and the
    // minimum for its days change. A base of 600,000 over 18 days, less a leave of 100,000 over 3,
    // leaves 500,000 over 15.
    if (VAL_ARL1 > 0 && DIA_ARL1 > 0) {
        // Paternity leaves leave the risk base.
        IBCRP -= VAL_ARL1;
        if (IBCRP <= 0) IBCRP = 0;
        DIAS_R -= DIA_ARL1;
        if (DIAS_R <= 0) DIAS_R = 0;
        DIAS = DIAS_R;
        IBC = IBCRP;
        IBCF = IBCRP;
        tarifa = MUA.PORC_ARP;
        SERVICIO = "RIESGOS";
        REDONDEAR_APOR();
        VALORAR = COTIZA;
    }

    // The family-compensation fund, SENA and ICBF.
    if (VAL_PAR > 0) {
        DATO = P.TOSK4_SumVacIbc.clip() == "S" ? MUA.IBC_CCF : MUA.IBC_CCF - VAL_PAR;
        // When CONVENIO holds a number above 0, the fund's base can't exceed the health base of
        // the normal days.
        if (DIAORDANTREV > 0 && DATO > IBCSF) DATO = IBCSF;
        if (DATO < 0) DATO = 0;
        IBC = nuev_redon() ? redondeo(DATO, "1") : rt::round_to(DATO - 0.0000001, 1);
        // The cents are cut before comparing: a difference of 1.60 counts as 1 and aligns the
        // bases, one of 0.90 counts as 0 and leaves them.
        DIF_WHOLE = static_cast<std::int32_t>(absolute(rt::truncate(IBCRP - IBC)));
        if (DIF_WHOLE == 1) IBC = IBCRP;
        DIAS = MUA.DIAS_ARP;
        DIAS_C = MUA.DIAS_ARP;
        SERVICIO = "CAJA";
        // As CAJA, the base has no cap, and it is raised to the minimum only when
        // Tosk4_ParafAjustMin is S or A.
        CALCULA_IBC();
        IBCCCF = IBCF;
        CALCULA_CAJA();
    } else {
        DIF_WHOLE = static_cast<std::int32_t>(absolute(rt::truncate(IBCRP - MUA.IBC_CCF)));
        if (DIF_WHOLE == 1) MUA.IBC_CCF = IBCRP;
        DIAS_C = MUA.DIAS_ARP;
        IBCCCF = MUA.IBC_CCF;
        VALORCCF = MUA.APOR_CCF;
        VALORICBF = MUA.APOR_ICBF;
        VALORSENA = MUA.APOR_SENA;
        if (P.Tosk4_ComplPar.clip() == "S" && MUA.APOR_CCF <= 0) {
            // The missing parafiscal contributions completed on the risk base.
            IBCCCF = IBCRP;
            DIAS = MUA.DIAS_ARP;
            DIAS_C = MUA.DIAS_ARP;
            MUA.DIAS_CCF = static_cast<std::int16_t>(DIAS_R);
            // On a base of 600,000 this gives 12,000 for SENA and 18,000 for ICBF.
            MUA.APOR_SENA = IBCCCF * 2 / 100;
            MUA.APOR_ICBF = IBCCCF * 3 / 100;
            MUA.PORC_CCF = 0.04;
            MUA.PORC_SENA = 0.02;
            MUA.PORC_ICBF = 0.03;
            CALCULA_IBC();
            CALCULA_CAJA();
        }
    }

    // The line written with its normal days.
    PORCENT_PENSION = MUA.PORC_PENSION;
    // DIAS_P is assigned above only when there is a pension base; without this it would keep
    // whatever it held before.
    if (MUA.IBC_PENSION == 0) DIAS_P = 0;
    const std::string grouping = upper_clip(P.Tosk_AgrupLab);
    if (grouping == "N" || grouping.empty()) {
        MUA.HORASLAB = MUA.DIAS_CCF * line_hours_per_day("DIAS_NORMALES");
    }
    // The novelty marks leave the row, which from here stands for normal days alone. Income and
    // retirement marks are not cleared here.
    MUA.SLN = "";
    MUA.IGE = "";
    MUA.LMA = "";
    MUA.VAC = "";
    MUA.DIAS_INCAP = 0;
    MUA.NRO_AUT_INCAP = "";
    MUA.VLR_INCAP = 0;
    CAMPO1 = "TIPO2NWNORM_";
    APORTES_MUA();
    MUA.CAMPO1 = CAMPO1.str();
    MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
    // Summed from the row's own fields, so it has to follow APORTES_MUA.
    MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    debug(" 11. MODIFICANDO MUA PUT POR DIAS_NORMALES EMPLEADO " + MUA.EMPLEADO.clip() +
          " DIAS_SALUD " + std::to_string(MUA.DIAS_SALUD) + " IBC_SALUD " +
          rt::num_text(MUA.IBC_SALUD) + " IBC_ARP " + rt::num_text(MUA.IBC_ARP) + " IBC_CCF " +
          rt::num_text(MUA.IBC_CCF) + " LOC:BASICOPROP " + rt::num_text(BASICOPROP) + " DIF# " +
          std::to_string(DIF_WHOLE));
    // The only write of this method; when no normal days remain, the early return leaves before
    // it.
    put_line("DIAS_NORMALES");
}

}  // namespace TOSK4
