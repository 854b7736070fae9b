// The base-type settlement policy: the gates of the concept, its value modes, the common
// steps around the base its base type gives (the operation with the percentage), the
// subtraction of a grouping's lines and the one line it writes.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_basetype_frame(double v) {
    return rt::num_text(v);
}
std::string up_basetype_frame(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

bool Ldf90::debugging() const {
    return TBD.DEBUG != 0;
}

// Callers that build long messages test debugging() first, so the text is not put together when
// tracing is off; the test here covers the calls that do not.
void Ldf90::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// A zero divisor is traced with the employee and the concept and gives 0, so a caller that adds
// the result adds nothing.
double Ldf90::divided(double n, double d, std::string_view what) const {
    if (d != 0) return n / d;
    trace_line("LDF90 division por cero (" + std::string(what) + ") Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
    return 0;
}

double Ldf90::lines(std::string_view grouping, bool hours) const {
    BASELQD(TBC.CONCEPTO.str(), grouping);
    return hours ? LDV.HRSLQD : LDV.VLRLQD;
}

std::string Ldf90::setting(std::string_view name, std::size_t width) const {
    return settlement::variable(name, width);
}

double Ldf90::number_setting(std::string_view name, double scale) const {
    return settlement::variable_number(name, scale);
}

void Ldf90::run() {
    // This clears DEBUG as well, so the switch is read again before the first trace.
    TBD = Grptbc{};
    TBD.DEBUG = static_cast<std::uint8_t>(settlement::to_long(number_setting("ldf:Debug")));
    if (debugging()) debug(" Inicia Concepto " + TBC.CONCEPTO.clip() + " politica LDF90 ");
    // Kept because mode "O", AGRUPACION and AUXILIO_EMPRESA overwrite TBC; the last lines of this
    // method put both values back.
    CONCEPTO_O = TBC.CONCEPTO.str();
    TIPO_CPT = TBC.TIPO.str();
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    // The line already in the buffer is the starting value. A gate in LIQUIDA that returns early
    // leaves these two as loaded, and RESTAR and GRABAR_LQD then work on them.
    W_VALOR = LQD.VALOR;
    W_HORAS = LQD.HORAS;
    LIQUIDA();
    // LIQUIDA sets MANUAL before the steps that can change TBC, so this return has no concept or
    // type to put back.
    if (MANUAL == 1) return;
    RESTAR();
    MNJDEVOLUCION = setting("Ldf:MnjDevolucion", 20);
    // AUXILIO_EMPRESA takes its share from this copy, the value after the subtraction, because it
    // overwrites W_VALOR with its own contribution.
    LOC_W_VALOR = W_VALOR;
    GRABAR_LQD();
    // Runs after the concept's own line is written, since it moves TBC to the paying concept and
    // calls GRABAR_LQD again for a second line.
    if (up_basetype_frame(TBD.VERVLRADIC.str()) == "A") AUXILIO_EMPRESA(*this);
    W_VALOR = 0;
    W_HORAS = 0;
    LDV.SAL_PRO_CPT = 0;
    DIAS_PORC = 0;
    TBC.CONCEPTO = CONCEPTO_O.str();
    TBC.TIPO = TIPO_CPT.str();
}

void Ldf90::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting("ldf:Npag", 1);
    if (TBD.NPAG.str() == "S") {
        if (debugging())
            debug(" No Liquidado Concepto " + TBC.CONCEPTO.clip() + "  por lDF:Npag " +
                  TBD.NPAG.str());
        return;
    }
    TBD.MNJAGRUPEMP = setting("Ldf:MnjAgrupEmp", 4);
    const std::string gate = up_basetype_frame(TBD.MNJAGRUPEMP.str());
    if (gate == "S") {
        // The concept variable's rules already matched the employee: blank is no rule.
        TBD.AGRUPEMP = setting("Ldf:AgrupEmp", 20);
        if (up_basetype_frame(TBD.AGRUPEMP.str()).empty()) {
            if (debugging())
                debug(" Concepto no Liquidado  por relacion argumento Agrupacion Ldf:AgrupEmp" +
                      TBD.AGRUPEMP.str());
            return;
        }
    } else if (gate == "O") {
        // The employee code is matched against OFICIO, and the concept's AGRUP_TRAB against
        // AGRUPACION.
        const std::string FILTRADO =
            "SELECT * FROM OGR  WHERE  OGR.OFICIO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " OGR.AGRUPACION = " + FNSQLFMT(TBC.AGRUP_TRAB.str());
        rt::OpenedHere ogr(OGR);
        OGR.clear();
        if (!OGR.send_sql(FILTRADO)) {
            settlement::statement_failed(
                rt::error_text() + " OGR " + rt::driver_message() + " " + FILTRADO, FILTRADO);
            return;
        }
        // An employee without a row is not settled. Only the first row is read, and its DATO must
        // equal the concept's.
        if (!OGR.next()) return;
        if (OGR.DATO.clip() != TBC.DATO.clip()) {
            if (debugging())
                debug(TBC.AGRUP_TRAB.str() +
                      " Concepto no Liquidado  por concepto  Agrupacion TBC:Agrup_Trab");
            return;
        }
    }
    // A hand-entered line with hours is computed again; one with a value only stands.
    if (!(W_HORAS > 0 || (W_VALOR <= 0 && LQD.MANUAL_.blank()))) {
        // Reached with no hours and either a value or a mark in MANUAL_. For example, 0 hours with
        // 50000 stands as entered, and so does a marked line with neither; 8 hours with 50000 goes
        // on to LIQUIDAR. run() then leaves without writing.
        MANUAL = 1;
        return;
    }
    LIQUIDAR();
    // LIQUIDAR reports no failure of its own: whichever check stops it, W_VLR_LIQ is still the 0
    // set in run(), and this test catches it.
    if (GLO.W_VLR_LIQ <= 0) return;
    // VLRINFORMADO is read inside LIQUIDAR, so the mode is known only after that call. "S" hands
    // the value over in GLO.VALOR_A and leaves W_VALOR alone, "A" lets AGRUPACION write the lines,
    // and other codes continue to W_VALOR below.
    const std::string mode = up_basetype_frame(TBD.VLRINFORMADO.str());
    if (mode == "S") {
        GLO.VALOR_A = GLO.W_VLR_LIQ;
        GLO.W_VLR_LIQ = 0;
        return;
    }
    if (mode == "A") {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        AGRUPACION(*this);
        return;
    }
    if (mode == "O") {
        // The line goes under another concept; the entry is put back at the end.
        TBD.OTROCPT = setting("Ldf:OtroCpt", 4);
        TBD.TIPOCPT = setting("Ldf:TipoCpt", 1);
        // From here RESTAR also sees the other concept as TBC.CONCEPTO, not just the line writer.
        TBC.TIPO = TBD.TIPOCPT.str();
        TBC.CONCEPTO = TBD.OTROCPT.str();
    }
    W_VALOR = GLO.W_VLR_LIQ;
    W_HORAS = GLO.W_HRS_LIQ;
}

// The steps depend on their order: the base is chosen, divided by the grouping's hours, checked
// against the minimum, and only then given the percentage. With a base of 1200000, 240 hours, a
// threshold of 4000, a percentage of 25 and "*", the base becomes 5000, passes the threshold and
// yields 1250.
void Ldf90::LIQUIDAR() {
    // select_base ends the concept when it finds ERROR at 1 after a checked routine, so an earlier
    // 1 must not remain.
    ERROR = 0;
    TBD.N_CON_PER = static_cast<std::uint8_t>(settlement::to_long(number_setting("ldf:N_Con_Per")));
    if (!O_CONPER(TBD.N_CON_PER)) return;
    TBD.AGRUP_CPT_AC =
        rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:Agrup_Cpt_AC", 1), 4);
    TBD.VLRINFORMADO = setting("ldf:VlrInformado", 1);
    TBD.PORCENTAJE = number_setting("ldf:Porcentaje", 100);
    // A missing, zero or negative percentage becomes the factor 1, which leaves the base unchanged
    // under "*" and "/" and keeps the divisor above zero.
    if (!(TBD.PORCENTAJE > 0)) TBD.PORCENTAJE = 1.0;
    TBD.OPERACION = setting("ldf:Operacion", 1);
    TBD.TPBASE = setting("ldf:TpBase", 4);
    TBD.TIPCLD = setting("Ldf:TipCld", 4);
    if (TBD.TIPCLD.blank()) TBD.TIPCLD = NOM.CALENDARIO.str();
    if (debugging())
        debug(" Inicia Liquidar ldf:TpBase " + TBD.TPBASE.str() + " Ldf:Agrup_Cpt_AC " +
              TBD.AGRUP_CPT_AC.str() + " Ldf:TipCld  " + TBD.TIPCLD.str());
    PROYECTO(*this);
    if (up_basetype_frame(TBD.REVDTRV.str()) == "S" && HORASLAB == 0) return;
    if (!select_base()) return;
    if (debugging())
        debug("Base de Pago " + num_basetype_frame(w_vlr) + " Por " + TBD.TPBASE.str() +
              " operacion " + TBD.OPERACION.str() + " de Tbd:Agrup_Cpt_AC " +
              TBD.AGRUP_CPT_AC.str());
    // Stops before TOPEMIN, so a base type that gives nothing does not receive the minimum as a
    // top-up.
    if (!(w_vlr > 0)) return;
    VERAGRPHORAS(*this);
    TOPEMIN(*this);
    operation();
}

// Adds the result to W_VLR_LIQ. With a base of 200000 and a percentage entered as 50 (held as
// 0.5), "*" gives 100000, "/" 400000 and "%" 1000. "I" uses the settlement's POR_INT as a whole
// percentage, so 12 gives 24000. Any other code takes the base as it is, and only that branch adds
// w_Hrs to the hours.
void Ldf90::operation() {
    const std::string op = up_basetype_frame(TBD.OPERACION.str());
    if (op == "/") {
        GLO.W_VLR_LIQ += divided(w_vlr, TBD.PORCENTAJE, "porcentaje");
    } else if (op == "*") {
        GLO.W_VLR_LIQ += w_vlr * TBD.PORCENTAJE;
    } else if (op == "%") {
        // The percentage was divided by 100 when read: "%" divides it again.
        GLO.W_VLR_LIQ += w_vlr * TBD.PORCENTAJE / 100;
    } else if (op == "I") {
        TBD.PORCENTAJE = LQE.POR_INT;
        GLO.W_VLR_LIQ += w_vlr * TBD.PORCENTAJE / 100;
    } else {
        GLO.W_VLR_LIQ += w_vlr;
        GLO.W_HRS_LIQ += w_Hrs;
    }
    if (debugging())
        debug("valor a Liquidar " + num_basetype_frame(GLO.W_VLR_LIQ) + " glo:w_HRS_liq " +
              num_basetype_frame(GLO.W_HRS_LIQ) + " factor " + num_basetype_frame(TBD.PORCENTAJE) +
              " tbd:TpBase " + TBD.TPBASE.str() + " tbd:operacion " + TBD.OPERACION.str());
}

void Ldf90::RESTAR() {
    TBD.AGRRESTAR = setting("Ldf:AgrRestar", 4);
    if (rt::clip(TBD.AGRRESTAR.str()).empty()) return;
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRRESTAR.str());
    const double value = LDV.VLRLQD;
    if (debugging())
        debug(" Valor Restar  " + num_basetype_frame(value) + " Ldf:AgrRestar " +
              TBD.AGRRESTAR.str());
    // A zero or negative total is ignored, so the subtraction can never raise the value. Taking
    // 130000 from 100000 leaves 0, not -30000, and the hours are not reduced.
    if (value > 0) {
        W_VALOR = W_VALOR - value;
        if (!(W_VALOR > 0)) W_VALOR = 0;
    }
}

void Ldf90::GRABAR_LQD() {
    // "S" in MNJDEVOLUCION writes the line even when the value is zero; otherwise a positive value
    // is required. The concept is whatever TBC holds at the time, so callers set it first.
    if (up_basetype_frame(MNJDEVOLUCION.str()) == "S" || W_VALOR > 0) {
        GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
    }
}

}  // namespace basetype

void LDF90() {
    // A new policy object serves each call; results for the caller go through the shared records.
    basetype::Ldf90 policy;
    policy.run();
}
