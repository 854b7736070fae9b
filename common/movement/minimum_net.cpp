// The minimum net an employee keeps after deductions, and the red balance of a deduction
// that does not fit above it: dropped, recorded as pending, or turned into a new loan.
#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "common/movement/recording.h"
#include "common/movement/switches.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/cns.h"
#include "data/tables/emp.h"
#include "data/tables/msp.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

// The character of GLO.BOTON that caches the recording step's trace parameter.
constexpr long kTraceFlag = 111;

std::string num_minimum_net(double v) {
    return rt::num_text(v);
}

}  // namespace

// Builds up the minimum net from earnings when DESCMIN is "P". RESTADEV "S" adds half of the
// value, so an earning of 1000 raises GLO.W_DSCTO_MIN by 500, and "T" adds all of it. With other
// settings the minimum stays as it was.
void MvtLiq::EFECTO_DEVENGADO(double value) {
    if (DESCMIN != "P") return;
    if (RESTADEV == "S") {
        GLO.W_DSCTO_MIN += rt::round_to(value / 2, 1);
    } else if (RESTADEV == "T") {
        GLO.W_DSCTO_MIN += value;
    }
}

// The trace parameter is read once per process and kept in GLO.BOTON: "X" off, a digit
// its value, blank not read yet.
void MvtLiq::LEER_TRAZA() {
    if (DEBUG) return;
    const std::string c = GLO.BOTON.at(kTraceFlag);
    if (c.empty() || c == " ") {
        const double n =
            rt::to_number(LEERVSV("BRAM:O_MVTLIQ", 0, "Visualizar o_MVTLIQ", "Numerica", ""));
        // The mark must be exactly one character, because it replaces position kTraceFlag and the
        // rest of GLO.BOTON has to keep its positions. A parameter of 3 is kept as "3", while 12
        // or 2.5 becomes "1", which still reads back as on.
        std::string mark = "X";
        if (n != 0)
            mark =
                (n >= 1 && n <= 9 && n == rt::truncate(n)) ? num_minimum_net(n) : std::string("1");
        const std::string b = GLO.BOTON.str();
        GLO.BOTON = rt::sub(b, 1, kTraceFlag - 1) + mark + rt::sub(b, kTraceFlag + 1, 255);
        DEBUG = n != 0;
    } else if (c != "X") {
        DEBUG = rt::to_number(c) != 0;
    }
}

void MvtLiq::DESCUENTO_MINIMO() {
    // v is a reference to GLO.W_VLR_LIQ, so what PENDIENTE leaves in that global shows up here as
    // v.
    double& v = GLO.W_VLR_LIQ;
    if (!(v > 0) || ESPECIE == "S" || ESPECIE == "B") return;
    LEER_TRAZA();
    DELEY = line_switch(TBC.CONCEPTO.str(), LineSwitch::DeLey);
    double fits = 0;
    // W_DEVENGA keeps the net before this deduction and W_T_DEV the net after it. The tests below
    // need both.
    GLO.W_DEVENGA = GLO.W_T_DEV;
    GLO.W_T_DEV -= v;
    NETO_MOVIDO = true;
    double& minimum = GLO.W_DSCTO_MIN;
    // GLO.PE "X" means an earlier deduction already set the minimum. Later ones may lower it but
    // do not compute it again from a net that has shrunk.
    const bool fixed = GLO.PE.clip() == "X";
    if (GTZADO == "P") {
        if (!fixed) {
            minimum = rt::round_to(GLO.W_DEVENGA * FACTOR, 1);
            GLO.PE = "X";
        }
        // With a net of 1000 and FACTOR 0.5 the minimum is 500. A deduction of 200 then lowers it
        // to 300 under "S", or to 400 under "C", which takes off only the factor's part.
        if (DELEY == "S" || DELEY == "C") {
            minimum -= DELEY == "S" ? v : rt::round_to(v * FACTOR, 1);
            if (minimum <= 0) minimum = 0;
        }
    } else if (GTZADO == "N") {
        if (DESCMIN == "P" && RESTADEV == "S") minimum -= rt::round_to(v / 2, 1);
    } else if (GTZADO == "H") {
        if (!fixed) minimum = GLO.W_SALH_ACT * TNM.HORS_POR_MES * FACTOR;
        GLO.PE = "X";
    } else if (GTZADO == "V") {
        // Only a DELEY "S" deduction moves this minimum. With a minimum of 800, a net of 600 and a
        // deduction of 100, the minimum is first capped at 600 and then lowered to 500, which
        // equals the new net, so the deduction fits whole.
        if (DELEY == "S") {
            if (!fixed) {
                minimum = std::min(minimum, GLO.W_DEVENGA);
                GLO.PE = "X";
            }
            if (minimum >= GLO.W_DEVENGA) {
                minimum -= v;
                if (minimum <= 0) minimum = 0;
            }
        }
    }
    if (debugging())
        debug(" Descuento minimo modo " + GTZADO + " glo:w_devenga " +
              num_minimum_net(GLO.W_DEVENGA) + " glo:w_t_dev " + num_minimum_net(GLO.W_T_DEV) +
              " glo:w_dscto_min " + num_minimum_net(minimum) + " valor " + num_minimum_net(v));
    // A net that lands exactly on the minimum still fits. On this exit and the next, v stays whole
    // and W_T_DEV is already reduced.
    if (!(minimum > GLO.W_T_DEV)) return;
    if (NEGATIVO == "S") return;
    // Earnings already at or below the minimum leave no room at all: nothing fits, the
    // whole deduction is the red balance, and the running net stays where it was.
    fits = std::max(0.0, GLO.W_DEVENGA - minimum);
    // With a net of 1000, a minimum of 700 and a deduction of 500, 300 fits, 200 is the red
    // balance, the running net ends at 700 and v ends at 300.
    GLO.W_VLR_PEN = v - fits;
    GLO.W_T_DEV = GLO.W_DEVENGA - fits;
    v = 0;
    if (debugging())
        debug(" Saldo en rojo glo:w_vlr_pen " + num_minimum_net(GLO.W_VLR_PEN) + " cabe " +
              num_minimum_net(fits));
    if (GLO.W_VLR_PEN > 0) {
        PENDIENTE();
        // PENDIENTE may have left the red balance in W_VLR_LIQ, so it is cleared before the part
        // that fits is put back.
        v = 0;
    }
    if (fits > 0) v = fits;
}

// Records the red balance in GLO.W_VLR_PEN for concepts whose DSCT_PEND is "S"; for others it is
// dropped. SALDO_ROJO's result is not read: the state in W_NVP_EST tells the outcome, since a new
// loan blanks it and every refusal leaves the "1" for the row written next.
void MvtLiq::PENDIENTE() {
    if (rt::upper(TBC.DSCT_PEND.clip()) != "S") return;
    GLO.W_VLR_LIQ = GLO.W_VLR_PEN;
    GLO.W_NVP_EST = "1";
    SALDO_ROJO();
    O_GRABMVTO();
    GLO.W_NVP_EST = "";
}

// Copies the loan named in GLO.TBW into a new one for the red balance and records a movement row
// for it. It relies on PENDIENTE having put the balance in W_VLR_LIQ. It returns false, with the
// shared context as it was, when the concept is not set up for this, the loan or its class is not
// found, or the insert fails.
bool MvtLiq::SALDO_ROJO() {
    if (TBC.MOD_PREST.clip() != "S" || variable("SaldoRojo", 4) != "S") return false;
    const rt::String<4> concept_code = TBC.CONCEPTO;
    const std::string tbw = GLO.TBW.str();
    const std::string loan = rt::clip(rt::sub(tbw, 1, 12));
    const rt::String<1> tipo = TBC.TIPO;
    const std::string modulo = GLO.MODULO.str();

    rt::OpenedHere msp(MSP);
    rt::OpenedHere cmp(CMP);
    MSP.clear();
    MSP.N_PRESTAMO = loan;
    if (!MSP.get(MSP.MSPLLAVE)) return false;
    const rt::RecordSnapshot copy = MSP.snapshot();
    std::string loan_class = MSP.CLASE_PRE.clip();
    const std::string other_class =
        rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "CMPCLASE_PRE"), 4));
    // A class configured on the concept wins over the class of the original loan.
    if (!other_class.empty()) loan_class = other_class;
    CMP.clear();
    CMP.CLASE_PRE = loan_class;
    if (!CMP.get(CMP.CMPLLAVE)) return false;

    MSP.clear();
    // The new loan starts as a copy of the original, so any field not assigned below carries over
    // from it.
    MSP.restore(copy);
    MSP.CNSMSP = 0;  // a new row
    GLO.MODULO = "TNP";
    OGENCNS();
    const std::string number = rt::fit_fixed(GLO.ANO.clip(), 4) +
                               rt::format_number(static_cast<double>(CNS.CONSECUTIVO), "@N08");
    MSP.N_PRESTAMO = number;
    MSP.CLASE_PRE = loan_class;
    MSP.F_PRESTAMO = GLO.F_INICIAL;
    MSP.F_APROBADO = GLO.F_INICIAL;
    MSP.F_INICIO = GLO.F_INICIAL;
    // All four amounts are the red balance, so a single instalment covers the loan.
    MSP.VALOR = GLO.W_VLR_PEN;
    MSP.MONTO_T = GLO.W_VLR_PEN;
    MSP.CUOTA = GLO.W_VLR_PEN;
    MSP.VLR_SOLICITA = GLO.W_VLR_PEN;
    MSP.ACUM_PAG = 0;
    MSP.ACUM_SEG = 0;
    MSP.F_ULT_DSCTO = rt::Date{};
    MSP.F_ULT_INT = rt::Date{};
    MSP.ESTADO = "1";
    MSP.IND_PAG = "1";
    MSP.FORMAPAGO = "N";
    MSP.REMISION = "";
    MSP.USUARIO = WEP.USUARIO.str();
    MSP.OBSERVACION = "Saldo Rojo " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " O_Mvtliq";
    if (!MSP.add()) {
        trace_line(" Error grabando Prestamo para saldo en Rojo del Empleado " +
                   EMP.EMPLEADO.clip() + " msp:n_prestamo " + number);
        rt::count_failure("no se pudo registrar como préstamo " + number +
                          " el saldo en rojo del periodo" + rt::failure_cause());
        // Concept, type and TBW have not been changed yet, so the module is all there is to put
        // back.
        GLO.MODULO = modulo;
        return false;
    }
    GLO.W_NVP_EST = "";
    // O_GRABMVTO takes no arguments, so the new loan number, the class's payment concept and the
    // type are lent to it through the shared records. They are restored right after, because
    // PENDIENTE still writes its own row under the original concept.
    GLO.TBW = number;
    TBC.CONCEPTO = CMP.CPTO_PAG.str();
    TBC.TIPO = "1";
    O_GRABMVTO();
    TBC.CONCEPTO = concept_code;
    GLO.TBW = tbw;
    TBC.TIPO = tipo;
    GLO.MODULO = modulo;
    return true;
}

}  // namespace movement
