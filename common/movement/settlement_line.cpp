// The settlement line writer: one concept of the final settlement held in LQE's buffer as
// an LQD line, rounded, converted, controlled and completed with the settlement's
// structure, and a devolution line when the concept asks for one.
#include "common/movement/settlement_line.h"

#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/movement/header_lines.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/rounding.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/ser.h"
#include "data/tables/vld.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace settlement {

namespace {

// Codes pass through here before they are compared, so that case and padding in the stored text do
// not matter.
std::string up(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string num_settlement_line(double v) {
    return rt::num_text(v);
}
std::string variable_text(std::string_view concept_code, std::string_view name, std::size_t width,
                          bool exact) {
    // The text is cut to the width before it is clipped. Grouping codes, currencies and concept
    // codes are asked for as exact because they go on to statements and lookups as they were
    // typed; flags compared with fixed letters are mostly raised to upper case.
    const std::string v =
        rt::clip(rt::first_chars(VARCPTGEN(concept_code, "No", "No", name), width));
    return exact ? v : rt::upper(v);
}
// A statement of the line writer that failed: the statement to the clipboard, then the
// stop with the error code, the statement and the driver's message.
void stop_on_statement(const std::string& statement) {
    const std::string words =
        rt::num_text(rt::error_code()) + " " + statement + " " + rt::driver_message();
    rt::set_clipboard(statement);
    write_stop(words);
}

}  // namespace

std::string GrabarLqd::variable_of_paid(std::string_view name, std::size_t width,
                                        bool exact) const {
    // PrmCptPag is the concept being written. It can part from the one in TBC: DEVOLUCION replaces
    // PrmCptPag and leaves TBC alone, so the choice between this reader and variable_of_current
    // matters.
    return variable_text(rt::clip(PrmCptPag), name, width, exact);
}
std::string GrabarLqd::variable_of_current(std::string_view name, std::size_t width,
                                           bool exact) const {
    return variable_text(TBC.CONCEPTO.clip(), name, width, exact);
}

bool GrabarLqd::debugging() const {
    return DEBUG;
}

void GrabarLqd::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

void GrabarLqd::LEER_PARAMETROS() {
    // PrmCptPag has to be set and TBC has to hold the concept before this runs, since the settings
    // below are read partly by one and partly by the other. run() changes some of them afterwards
    // for marked settlements, so a second call would undo that.
    DEBUG = rt::to_number(VARCPTGEN(rt::clip(PrmCptPag), "No", "No", "Ldf:Debug")) != 0;
    // Two characters at most are kept. The result is the shipment under which NOVEDAD_SALUD writes
    // its novelty and buscarporNVN looks for it.
    ENVIOSALUD = rt::clip(rt::first_chars(
        LEERVSV("Ldf:EnvioSaludo", 0, "Envio de Salud para liquidaciones Defintivas",
                "Alfanumerica", "SS"),
        2));
    DEVMINIMO = rt::to_number(LEERVSV("Lqe:DevMinimo", 0, "Devengado minimo", "Alfanumerica", ""));
    PASARNVN = variable_of_paid("Ldf:PasarNvn", 4);
    BASESALUD = variable_of_paid("Ldf:BaseSalud", 4);
    APLICA_NS = up(
        LEERVSV("Liq:Aplica_NS", 0, "Aplicar Parte No Salarial A Quelmaris", "Alfanumerica", ""));
    LIQINDIV = variable_of_current("Ldf:LiqIndiv", 4);
    TPCTROLDED = up(LEERVSV("Lqe:TpCtrolDed", 0, "Tipo Control Deducciones N-Nor/C-cpto/CD-condic",
                            "Alfanumerica", "N"));
    LEERVSV("Lqe:CtrolDedCpt", 0, "Conceptos ctrol de deduciones", "Alfanumerica", "");
    PORCONDDED = rt::to_number(
        LEERVSV("Lqe:PorCondDed", 0, "Porcentaje ctrol de deduciones", "Numerica", "50"));
    MNJ_CONTRAT = rt::clip(
        LEERVSV("Fc025:Mnj_Contrat", 0, "Maneja contratos directos Directo", "Alfanumerica", "N"));
    DISTRIBSALUD = variable_of_current("Ldf:DistribSalud", 4);
    // This one is read as typed, and REDONDEAR compares it with a capital "N".
    REDONDEARHRS = variable_of_current("Ldf:RedondearHrs", 4, true);
}

void GrabarLqd::REDONDEAR() {
    // run() calls this before the net is updated, and grabarlqd_ calls it again on a new line,
    // after the currency conversion. Steps added here must therefore stand being applied twice to
    // the same amounts.
    if (REDONDEARHRS != "N") PrmHrsCpt = rt::round_to(PrmHrsCpt, 0.01);
    const std::string code = up(TBC.REDONDEO.str());
    const double before = PrmVlrCpt;
    if (code == "4") {
        // Code "4" with days rebuilds the value from the average salary over a 30-day month and
        // ignores the incoming one. A salary of 3000000 and 12.34567 days give 12.3457 days and
        // 3000000 / 30 * 12.3457 = 1234570. The rounded days are kept, so that the line's
        // DIAS_PORC agrees with its value.
        if (DIAS > 0) {
            const double d = rt::round_to(DIAS, 0.0001);
            PrmVlrCpt = rt::round_to(SAL_PRO / 30 * d, 1);
            DIAS = d;
        } else {
            PrmVlrCpt = rt::round_to(PrmVlrCpt, 1);
        }
    } else if (code.empty() || code == "S" || code == "N" || code == "U" || code == "D" ||
               code == "C" || code == "M" || code == "T" || code == "A" || code == "8") {
        // The same steps as the recording step's codes; "M" has no small-value exception
        // in a settlement.
        round_by_code(code, "", PrmVlrCpt, PrmHrsCpt);
    }
    if (debugging())
        debug(" Redondeo " + code + " Concepto " + rt::clip(PrmCptPag) + " Valor antes " +
              num_settlement_line(before) + " Valor " + num_settlement_line(PrmVlrCpt) + " Horas " +
              num_settlement_line(PrmHrsCpt) + " Dias " + num_settlement_line(DIAS));
}

void GrabarLqd::CONVERTIR_MONEDA() {
    // Conversion needs the concept's switch and both currencies. If one is missing, the value
    // stays in the currency it came in. grabarlqd_ rounds after this call, so the rounding applies
    // to the converted amount.
    if (rt::to_number(VARCPTGEN(rt::clip(PrmCptPag), "No", "No", "Ldf:OtraMoneda")) == 0) return;
    const std::string patron = variable_of_paid("Ldf:MND_PATRON", 20, true);
    const std::string pago = variable_of_paid("Ldf:MND_PAGO", 20, true);
    if (patron.empty() || pago.empty()) return;
    PrmVlrCpt = O_MULTIPLEMND("J", PrmVlrCpt, patron, pago, LQDF_Retiro, {}, {}, TBC.REDONDEO.str(),
                              DEBUG ? 1 : 0);
    if (debugging())
        debug(" Conversion de moneda " + patron + " a " + pago + " Valor " +
              num_settlement_line(PrmVlrCpt));
}

void GrabarLqd::ESTRUCTURA() {
    // A blank field of the header takes the employee's, and the header keeps it, so that
    // the header is complete when the settlement driver stores it.
    const auto field = [](auto& line, auto& header, const auto& employee, bool clipped = false) {
        // With a blank header and "100" on the employee, header and line both end up with "100".
        // With "200" on the header, the line gets "200" and the employee's value is ignored.
        // Filling the header also means that later lines of the same settlement repeat the first
        // value taken.
        if (header.blank()) header = employee.str();
        line = clipped ? header.clip() : header.str();
    };
    field(LQD.DPTO, LQE.DPTO, EMP.DPTO);
    field(LQD.PRODUCTO, LQE.PRODUCTO, EMP.PRODUCTO);
    // An individual settlement takes the cost centre from GLO and leaves the header's as it is, so
    // that one line's centre does not become the default of the whole settlement.
    if (LIQINDIV == "S" && !GLO.W_CCOSTO.blank()) {
        LQD.CCOSTO = GLO.W_CCOSTO.str();
    } else {
        field(LQD.CCOSTO, LQE.CCOSTO, EMP.CCOSTO);
    }
    // This comes after the choice above because a distributed line's own cost centre outranks both
    // GLO and the header.
    if (!CCOSTO_LINEA.empty()) LQD.CCOSTO = CCOSTO_LINEA;
    if (LIQINDIV == "S" && WEP.FECHA > rt::Date{}) LQD.F_RELIQ = WEP.FECHA;
    field(LQD.SECCION, LQE.SECCION, EMP.SECCION);
    field(LQD.AREA, LQE.AREA, EMP.AREA);
    field(LQD.NIVEL, LQE.NIVEL, EMP.NIVEL);
    field(LQD.SUCURSAL, LQE.SUCURSAL, EMP.SUCURSAL);
    field(LQD.UBICACION, LQE.UBICACION, EMP.UBICACION);
    field(LQD.GRUPO, LQE.GRUPO, EMP.GRUPO);
    field(LQD.SUBGRUPO, LQE.SUBGRUPO, EMP.SUBGRUPO);
    field(LQD.PROYECTO, LQE.PROYECTO, EMP.PROYECTO);
    field(LQD.CDG_CCF, LQE.CDG_CCF, EMP.CDG_CCF);
    field(LQD.DIVISION, LQE.DIVISION, EMP.DIVISION);
    field(LQD.SUBDIVISION, LQE.SUBDIVISION, EMP.SUBDIVISION);
    field(LQD.REL_LABORAL, LQE.REL_LABORAL, EMP.REL_LABORAL);
    field(LQD.REL_SINDICAL, LQE.REL_SINDICAL, EMP.REL_SINDICAL);
    field(LQD.TP_CONTR, LQE.TP_CONTR, EMP.TP_CONTR);
    field(LQD.TIPO_NOM, LQE.TIPO_NOM, EMP.TIPO_NOM, true);
    field(LQD.CLASE_NOM, LQE.CLASE_NOM, EMP.CLASE_NOM, true);
    field(LQD.CLASE_EMP, LQE.CLASE_EMP, EMP.CLASE_EMP);
    field(LQD.OFICIO, LQE.OFICIO, EMP.OFICIO);
    // Unlike the fields above, this one comes straight from the employee: the header is neither
    // consulted nor filled.
    LQD.SUC_CIA = EMP.SUC_CIA.str();
}

void GrabarLqd::SUCURSAL_AMA() {
    // With direct contracts the branch is the header's. Otherwise it comes from the employee's
    // affiliation to the first service of type "R", in order of SERVICIO, and stays blank when
    // there is no such service or affiliation.
    if (MNJ_CONTRAT == "S") {
        LQD.SUCURSALAMA = LQE.SUCURSALAMA.str();
        return;
    }
    LQD.SUCURSALAMA = "";
    rt::OpenedHere ser(SER);
    const std::string statement =
        "SELECT * FROM SER WHERE SER.TIPO = " + FNSQLFMT("R") + " ORDER BY SER.SERVICIO";
    if (!SER.send_sql(statement)) {
        write_stop(rt::error_text() + " SER " + rt::driver_message());
        return;
    }
    if (!SER.next()) return;
    const std::string service = SER.SERVICIO.clip();
    rt::OpenedHere ese(ESE);
    const std::string affiliation = "SELECT * FROM ESE WHERE ESE.SERVICIO = " + FNSQLFMT(service) +
                                    " AND ESE.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO);
    if (!ESE.send_sql(affiliation)) {
        write_stop(rt::error_text() + " SER " + rt::driver_message());
        return;
    }
    if (ESE.next()) LQD.SUCURSALAMA = ESE.SUCURSAL.str();
}

void GrabarLqd::moverespecie() {
    const std::string code = up(ESPECIE);
    if (code != "B" && code != "Z") return;
    // Both in-kind codes mark the line with state "2", so on a new line this has to follow the
    // assignment that blanks ESTADO.
    LQD.ESTADO = "2";
    if (code == "Z") {
        // The field and the member are both zeroed because the two paths of grabarlqd_ differ in
        // order: the manual path has already copied the value into LQD, while the new line copies
        // it from PrmVlrCpt afterwards.
        LQD.VALOR = 0;
        PrmVlrCpt = 0;
    }
}

void GrabarLqd::VALIDACIONES_LQD() {
    // This is a reference to the shared buffer, so the default shares set further down stay in it
    // after this line. LQD.VALOR must already hold its final amount, since the split below is
    // measured against it.
    TabNEntry& tbn = GLO.TAB_N.buffer;
    const auto fund = [&] {
        LQD.VALOR_F_SOLIDARIDAD = tbn.VALOR_F_SOLIDARIDAD;
        LQD.VALOR_F_SUBSISTENCIA = tbn.VALOR_F_SUBSISTENCIA;
        LQD.PORC_F_SOLIDARIDAD = tbn.PORC_F_SOLIDARIDAD;
        LQD.PORC_F_SUBSISTENCIA = tbn.PORC_F_SUBSISTENCIA;
    };
    const auto dates = [&] {
        LQD.FECHA_INICIO = rt::DateTime{tbn.FECHA_INICIO_DATE, tbn.FECHA_INICIO_TIME};
        LQD.FECHA_FINAL = rt::DateTime{tbn.FECHA_FINAL_DATE, tbn.FECHA_FINAL_TIME};
    };
    fund();
    // These concepts take their base from the buffer, which replaces the one grabarlqd_ copied
    // from GLO. That is why the call comes after that copy.
    if (up(TBC.POL_DEF.str()) == "LDF11") {
        LQD.BASE = tbn.BASE;
        dates();
        fund();
        LQD.TIPO_INCAPACIDAD = tbn.TIPO_INCAPACIDAD;
    }
    if (TBC.FECHAS_NOV.clip() == "1") dates();
    if (up(TBC.CODIGO_FACES.str()) == "FONDOSP") {
        // A missing share counts as half a point, and the shares are copied to the line again so
        // that it shows the ones used in the split.
        if (tbn.PORC_F_SOLIDARIDAD <= 0) tbn.PORC_F_SOLIDARIDAD = 0.5;
        if (tbn.PORC_F_SUBSISTENCIA <= 0) tbn.PORC_F_SUBSISTENCIA = 0.5;
        fund();
        // Amounts that already add up to the line's value are left alone. Otherwise, with shares
        // of 0.5 and 1.5 and a value of 80000, solidarity gets 80000 * 0.5 / 2 = 20000.
        if (!rt::same_decimal(LQD.VALOR_F_SOLIDARIDAD + LQD.VALOR_F_SUBSISTENCIA, LQD.VALOR)) {
            // Split in proportion to the two shares, as the movement writer does: with
            // shares that do not add up to one point the value itself is not a share.
            const double share = LQD.VALOR * LQD.PORC_F_SOLIDARIDAD /
                                 (LQD.PORC_F_SOLIDARIDAD + LQD.PORC_F_SUBSISTENCIA);
            LQD.VALOR_F_SOLIDARIDAD = rt::round_to(share, 1);
            // The second part is taken as the remainder rather than from its own share, so that
            // rounding the first part does not leave a unit over or short. In the example it is
            // 60000.
            LQD.VALOR_F_SUBSISTENCIA = rt::round_to(LQD.VALOR - LQD.VALOR_F_SOLIDARIDAD, 1);
        }
    }
    // The concept's own percentage comes first, then the buffer's, and zero stands when neither is
    // positive.
    if (TBC.FACTOR_FACES > 0) {
        LQD.PORCENTAJE = TBC.FACTOR_FACES;
    } else if (tbn.PORCENTAJE > 0) {
        LQD.PORCENTAJE = tbn.PORCENTAJE;
    } else {
        LQD.PORCENTAJE = 0;
    }
}

void GrabarLqd::VERRELIQUIDACION() {
    // Finds the line just added and stores in it what the earlier settlement had paid for the same
    // concept. The searches run through LQD's buffer, so the caller's line is lost there, and
    // NUEVA_RELIQ tells grabarlqd_ which one to read back.
    const std::string concept_code = LQD.CONCEPTO.clip();
    const std::string head = " SELECT * FROM LQD WHERE  LQD.EMPLEADO = " + FNSQLFMT(LQE.EMPLEADO) +
                             " AND " + " LQD.CONCEPTO = " + FNSQLFMT(concept_code) + " AND " +
                             " LQD.CNS_LQE  = ";
    const std::string newest = head + rt::num_text(LQE.CNS) + " ORDER BY LQD.CNS";
    if (debugging()) debug(" VERRELIQUIDACION " + newest);
    if (!LQD.send_sql(newest)) {
        stop_on_statement(newest);
        return;
    }
    std::int32_t newest_id = 0;
    std::int32_t reliquidated = 0;
    // The lines come in ascending CNS, so the last one read is the newest, and it also gives the
    // number of the settlement being replaced.
    while (LQD.next()) {
        newest_id = LQD.CNS;
        reliquidated = LQD.CNS_RELIQ;
    }
    if (newest_id == 0) return;
    // This is set before the second search, so that the caller can recover its line even when the
    // method returns early from here on.
    NUEVA_RELIQ = newest_id;

    const std::string before = head + rt::num_text(reliquidated);
    if (debugging()) debug(" VERRELIQUIDACION " + before);
    if (!LQD.send_sql(before)) {
        stop_on_statement(before);
        return;
    }
    double value = 0;
    double hours = 0;
    long count = 0;
    // The concept may have several lines in the earlier settlement, for instance one per cost
    // centre: 300 and 200 are kept as a VALOR_RELIQ of 500. With no lines at all, the zeros
    // written when the line was added stand.
    while (LQD.next()) {
        value += LQD.VALOR;
        hours += LQD.HORAS;
        ++count;
    }
    if (count == 0) return;
    // "NV" keeps the new line but records zero as the earlier amounts, whereas "N" makes run()
    // leave the concept out altogether when the indicator is "1".
    if (variable_of_paid("Ldf:CptReliquida", 4) == "NV") {
        value = 0;
        hours = 0;
    }
    // The loop left an older line in the buffer. The new one has to be read by its key before the
    // put, or the amounts would be stored in the wrong row.
    LQD.clear();
    LQD.CNS = newest_id;
    if (!LQD.get(LQD.LQDLLAVE0)) return;
    LQD.VALOR_RELIQ = value;
    LQD.HORAS_RELIQ = hours;
    if (debugging())
        debug(" VERRELIQUIDACION LQD:CNS " + rt::num_text(newest_id) + " VALOR_RELIQ " +
              num_settlement_line(value) + " HORAS_RELIQ " + num_settlement_line(hours));
    if (!LQD.put()) stop_on_statement("PUT LQD " + rt::num_text(newest_id));
}

bool GrabarLqd::grabarlqd_() {
    // Either one is enough: hours without value still make a line, as can happen when a deduction
    // has been cut to zero. The result is true when a line was stored, and the cost centre loops
    // rely on that to decide whether the concept's own amounts are used up.
    if (PrmVlrCpt <= 0 && PrmHrsCpt <= 0) {
        if (debugging()) debug(" Sin valor ni horas, no se graba " + rt::clip(PrmCptPag));
        return false;
    }
    // A manual line is updated in place and keeps its stored hours, structure and currency.
    // Average salary, value, validations and in-kind state are renewed. This path converts and
    // rounds nothing itself, so it takes the value as run() left it.
    if (!LQD.MANUAL_.blank()) {
        // The number is put aside because clear() wipes it, and the read that follows needs it as
        // its key.
        const std::int32_t id = LQD.CNS;
        LQD.clear();
        LQD.CNS = id;
        if (!LQD.get(LQD.LQDLLAVE0)) {
            trace_line("  Por Manual LQD:Concepto " + rt::clip(PrmCptPag) + " PrmVlrCpt " +
                       num_settlement_line(PrmVlrCpt) + " LQD:CNS " + rt::num_text(id) +
                       "  no encontrado ");
            return false;
        }
        LQD.SAL_PRO = SAL_PRO;
        LQD.VALOR = PrmVlrCpt;
        VALIDACIONES_LQD();
        moverespecie();
        if (!LQD.put()) {
            // A manual line the database refused must not pass for recorded.
            write_stop(rt::num_text(rt::error_code()) + " PUT LQD " + rt::error_text() + " " +
                       rt::driver_message());
            return false;
        }
        return true;
    }

    LQD.clear();
    LQD.EMPLEADO = LQE.EMPLEADO.str();
    LQD.CONCEPTO = rt::clip(PrmCptPag);
    LQD.F_RETIRO = LQDF_Retiro;
    LQD.N_PRESTAMO = rt::clip(PRESTAMO);
    LQD.CNS_LQE = LQE.CNS;
    const std::string indicator = LQE.INDRELIQ.clip();
    // With these indicators the line carries a reference to the settlement it replaces, and
    // VERRELIQUIDACION later reads that number back from the line.
    if (indicator == "1" || indicator == "2" || indicator == "9") {
        LQD.INDRELIQ = indicator;
        LQD.CNS_RELIQ = LQE.CNS_RELIQ;
    }
    if (LQD.N_PRESTAMO.blank()) LQD.N_PRESTAMO = " ";
    LQD.MANUAL_ = " ";
    LQD.SAL_PRO = SAL_PRO;
    // These steps may change PrmVlrCpt, PrmHrsCpt and DIAS, so the fields of the line that hold
    // them are filled after the calls and not before.
    CONVERTIR_MONEDA();
    REDONDEAR();
    LQD.DIAS_PORC = DIAS;
    ESTRUCTURA();
    LQD.MONEDA = GLO.MONEDA.str();
    LQD.TASA = GLO.TASA;
    LQD.BASE = GLO.MLQBASE;
    LQD.POR_BASE = GLO.MLQPRO_BASE;
    LQD.ESTADO = " ";
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1) {
        LQD.CONVENIO = LQE.CONVENIO.str();
        LQD.CPTCONVENIO = LQE.CPTCONVENIO.str();
        LQD.CNSEMPZ = LQE.CNSEMPZ;
    }
    moverespecie();
    SUCURSAL_AMA();
    // Copied after moverespecie, which may have zeroed the value, and before VALIDACIONES_LQD,
    // which splits it between the two funds.
    LQD.VALOR = PrmVlrCpt;
    LQD.HORAS = PrmHrsCpt;
    VALIDACIONES_LQD();
    LQD.VALOR_RELIQ = 0;
    LQD.HORAS_RELIQ = 0;
    LQD.CNSVORN = WEP.ID_WEB;
    LQD.CNSHSL = EMP.CNSHSL > 0 ? EMP.CNSHSL : LQE.CNSHSL;
    LQD.SALMES = WEP.SALMES;
    if (debugging())
        debug(" ANTES ADD LQD Concepto " + LQD.CONCEPTO.str() + " Valor " +
              num_settlement_line(LQD.VALOR) + " Horas " + num_settlement_line(LQD.HORAS) +
              " Dias " + num_settlement_line(LQD.DIAS_PORC) + " Ccosto " + LQD.CCOSTO.str() +
              " Estado " + LQD.ESTADO.str() + " F_Retiro " + trace_date(LQD.F_RETIRO));
    // Held ahead of the header's next statement while its writes wait (HeldSettlementRows).
    if (!add_settlement_line()) {
        const std::string words = rt::num_text(rt::error_code()) + " ADD LQD " + rt::error_text() +
                                  " " + rt::driver_message();
        write_stop(words);
        trace_line(" ERORR EN add  LQD:Concepto " + rt::clip(PrmCptPag) + " PrmVlrCpt " +
                   num_settlement_line(PrmVlrCpt) + " " + words);
        return false;
    }
    // The header's lines kept for the concepts that follow take this one in.
    note_line_added();
    // The earlier amounts are looked up only for indicator "1", although "2" and "9" carry the
    // reference too. The line must already be stored, since the search reads it from the table.
    if (LQD.INDRELIQ.clip() == "1") {
        NUEVA_RELIQ = 0;
        VERRELIQUIDACION();
        // The searches moved LQD's buffer to other rows. Reading the new line again leaves the
        // buffer as it would be after a plain add.
        if (NUEVA_RELIQ != 0) {
            LQD.clear();
            LQD.CNS = NUEVA_RELIQ;
            LQD.get(LQD.LQDLLAVE0);
        }
    }
    return true;
}

void GrabarLqd::DEVOLUCION() {
    if (variable_of_paid("Ldf:MnjDevolucion", 20) != "S") return;
    // run() may have forced the trace on for a marked settlement, so the concept's own setting is
    // read again.
    DEBUG = rt::to_number(VARCPTGEN(rt::clip(PrmCptPag), "No", "No", "Ldf:Debug")) != 0;
    std::string payment_day = variable_of_paid("Ldf:DiaPagoNm", 20);
    if (payment_day.empty()) payment_day = "15";
    const std::string grouping = variable_of_paid("Ldf:AgrDevolucion", 20, true);
    const std::string devolution = variable_of_paid("Ldf:CptDevolucion", 20, true);
    if (devolution.empty() || grouping.empty()) return;
    double paid = 0;
    if (variable_of_paid("Ldf:TipDev", 4) != "AMC") {
        // The day must be past the payment day, not equal to it: with payment on the 15th, a
        // retirement on the 15th returns here and one on the 16th goes on. LQDF_Retiro may already
        // be a day earlier than the header's date, and the test uses that adjusted day.
        if (static_cast<double>(rt::day_of(LQDF_Retiro)) <= rt::to_number(payment_day)) {
            if (debugging())
                debug(" Devolucion: retiro el dia " + rt::num_text(rt::day_of(LQDF_Retiro)) +
                      " no pasa del dia de pago " + payment_day);
            return;
        }
        O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0, 1);
        paid = O_BASELQ(grouping, EMP.EMPLEADO.clip(), 0, 0);
    } else {
        // The "AMC" way has no payment day test. It takes the amount from the first of the
        // retirement month up to the adjusted retirement date.
        const rt::Date first =
            rt::make_date(rt::month_of(LQDF_Retiro), 1, rt::year_of(LQDF_Retiro));
        paid = O_SALPRO(grouping, EMP.EMPLEADO.clip(), EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip(),
                        first, LQDF_Retiro, 0);
    }
    if (debugging())
        debug(" Devolucion agrupacion " + grouping + " concepto " + devolution + " pagado " +
              num_settlement_line(paid));
    if (paid <= 0) return;
    // The writer's own concept and value are replaced, so nothing that still needs the original
    // concept can follow. The line goes straight to grabarlqd_ without passing through TIPOCPT,
    // and the running net does not change.
    PrmVlrCpt = paid;
    PrmCptPag = devolution;
    grabarlqd_();
}

void GrabarLqd::run() {
    // Takes one concept from its settings to its lines. The parameters come first because every
    // later choice depends on them. Novelties and distribution come next, as they may write lines
    // of their own and use up the concept's amounts. Rounding, net, line and devolution follow in
    // that order.
    QNVNCCO.clear();
    LEER_PARAMETROS();
    LQDF_Retiro = LQE.F_RETIRO;
    const std::string indicator = LQE.INDRELIQ.clip();
    const bool marked = indicator == "2" || indicator == "9";
    // When the period's settings ask for it, the lines carry the day before the header's date: a
    // header of 16 March gives lines of 15 March. Marked settlements keep the date as it is, and
    // an empty date is not moved. LQE itself does not change.
    if (!marked && VLD.F_RET_INCL.clip() == "S" && LQDF_Retiro > rt::Date{}) LQDF_Retiro -= 1;
    if (indicator == "1" && variable_of_paid("Ldf:CptReliquida", 4) == "N") return;
    // A marked settlement writes no health novelty and distributes nothing, and its trace is
    // always on. This must come after LEER_PARAMETROS, which would otherwise put the concept's
    // settings back.
    if (marked) {
        PASARNVN = "N";
        BASESALUD = "N";
        DISTRIBSALUD = "N";
        DEBUG = true;
    }
    if (debugging())
        debug(" GRABARLQD Empleado " + LQE.EMPLEADO.str() + " LQE:INDRELIQ " + indicator +
              " LQE:CNS " + rt::num_text(LQE.CNS) + " LQDF_Retiro " + trace_date(LQDF_Retiro) +
              " Liq:Aplica_NS " + APLICA_NS + " Lqe:DevMinimo " + num_settlement_line(DEVMINIMO));
    if (debugging())
        debug(" GRABARLQD Concepto " + rt::clip(PrmCptPag) + " PrmVlrCpt " +
              num_settlement_line(PrmVlrCpt) + " Ldf:PasarNvn " + PASARNVN + " LQD:MANUAL_ " +
              LQD.MANUAL_.str() + " LQD:CNS " + rt::num_text(LQD.CNS));

    rt::OpenedHere lqd(LQD);
    // The two are exclusive: a concept that passes novelties does not also take its values from
    // them by cost centre.
    if (PASARNVN == "S") {
        NOVEDAD_SALUD();
    } else if (APLICA_NS == "S") {
        VALORES_POR_CCOSTO();
    }
    if (DISTRIBSALUD == "S") DISTRIBUIRSALUD();
    // Rounding before TIPOCPT makes the net and the deduction control work with rounded amounts.
    // TIPOCPT in turn comes before the line because it may cut the value and sets the in-kind code
    // that the line needs.
    REDONDEAR();
    TIPOCPT();
    grabarlqd_();
    DEVOLUCION();
}

}  // namespace settlement

void GRABARLQD(std::string_view concept_code, double days, double hours, double value,
               double average_salary, std::string_view loan) {
    // A new writer serves each call, so its members do not carry over between concepts. What lasts
    // from one concept to the next is in the shared buffers: the running net and the conditional
    // floor in GLO, and the header being completed in LQE. The caller must have TBC, EMP, LQE and
    // LQD loaded beforehand, with LQD holding the manual line if there is one.
    settlement::GrabarLqd g;
    g.PrmCptPag = std::string(concept_code);
    g.DIAS = days;
    g.PrmHrsCpt = hours;
    g.PrmVlrCpt = value;
    g.SAL_PRO = average_salary;
    g.PRESTAMO = std::string(loan);
    g.run();
}
