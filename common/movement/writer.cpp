// The movement writer: the current concept's result as payroll movement rows.
#include "common/movement/writer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/money.h"
#include "common/movement.h"
#include "common/movement/switches.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/cptv.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/failure_names.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

// Fills and adds MLQ rows from the concept in TBC and the totals in GLO, as one row or as several
// when a distribution function takes the writer over. run fixes the order: switches, the
// employee's structure, a copy of the employee, the totals, the rows, the devolution. The
// structure sits in the writer's own members, which can change from row to row before crea_mlq
// copies them into the buffer. EMP is shared with the rest of the program, so what the writer
// changes there is put back at the end. A refused row or failed lookup is counted and traced, and
// the writer goes on.
WriteTally tally;
const rt::KeptPerRun kept_tally(tally);

std::string up_movement_writer(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string num_movement_writer(double v) {
    return rt::num_text(v);
}

// The writer's named parameters. Nothing after them reads VSV's buffer (nothing outside the
// named parameters' own reads does), so they are read as site parameters: LEERVSV's value
// without restoring VSV's buffer each time.
thread_local params::SiteParameter verifica_vac("Liq:VerificaVac",
                                                "Verifica Vacaciones por pagos anticipados ",
                                                "Alfanumerica", "");
thread_local params::SiteParameter grab_x_estruc("Liq:GrabxEstruc",
                                                 "Grabar por estructura Administrativa Cual?",
                                                 "Alfanumerica", "");
thread_local params::SiteParameter distri_zdv("Ferto:DistriZDV",
                                              "Codigo Dts para Distribucion Dunar - Sucursal",
                                              "Alfanumerica", "");
thread_local params::SiteParameter debug_dif("Grab:DebugDif", "Visualizar Diferencias en redondeo",
                                             "Numerica", "");
thread_local params::SiteParameter nivra_observacion("Nivra:Observacion",
                                                     "Manejar observacion en el NVN",
                                                     "Alfanumerica", "N");

}  // namespace

const WriteTally& write_tally() {
    return tally;
}

bool GrabMvto::debugging() const {
    return DEBUG;
}

// Callers that build long lines test debugging() first as well, so the text is not put together
// when tracing is off.
void GrabMvto::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// Has to run before the other steps: NVNSINCNV decides the cost centre in load_structure, and
// LIQDISTRIB decides both the employee copy and the way the rows are written.
void GrabMvto::ENTRADA() {
    const std::string_view concept_code = TBC.CONCEPTO.str();
    DEBUG = rt::to_number(line_switch(concept_code, LineSwitch::Debug)) != 0;
    LIQDISTRIB = line_switch(concept_code, LineSwitch::LiqDistrib);
    VERIFICAVAC = line_switch(concept_code, LineSwitch::VerificaVac);
    // The concept's own answer wins; the site parameter is asked only when the concept gives none.
    if (VERIFICAVAC.empty()) VERIFICAVAC = up_movement_writer(verifica_vac.value());
    NVNSINCNV = line_switch(concept_code, LineSwitch::NvnSinCnv);
    FACTHRSCAT = line_switch(concept_code, LineSwitch::FactHrsCat);
    FECHANVN = line_switch(concept_code, LineSwitch::FechaNvn);
    MNJTERCERO = line_switch(concept_code, LineSwitch::MnjTercero);
    // Read for its effects only: a missing row is added, the process recorded.
    grab_x_estruc.value();
    DISTRIZDV = up_movement_writer(distri_zdv.value());
    DEBUGDIF = rt::to_number(debug_dif.value()) != 0;
    if (DEBUG) {
        trace_line(" INICIA O_grabmvto Para el Concepto " + TBC.CONCEPTO.str() + " Empleado " +
                   EMP.EMPLEADO.clip() + " Liq:VerificaVac " + VERIFICAVAC + " GLO:MLQBASE " +
                   num_movement_writer(GLO.MLQBASE) + " Grab:DebugDif " + (DEBUGDIF ? "1" : "0"));
    }
    if (VERIFICAVAC == "S") {
        if (debugging()) debug(" Verifica vacaciones por pagos anticipados ");
    }
}

namespace {
// The spare employee copies of the writers that ended on this thread.
thread_local std::vector<std::unique_ptr<rt::BufferCopy>> spare_employee_copies;
}  // namespace

// Hands the buffer to the thread's spares instead of freeing it, so the next writer on this thread
// can take it without a new allocation. The list grows only as far as the number of copies in use
// at one time.
EmployeeCopy::~EmployeeCopy() {
    if (copy_) spare_employee_copies.push_back(std::move(copy_));
}

// Takes a buffer at the first need and keeps it for the writer's life. A writer that keeps only
// the cost centre never asks for one.
rt::BufferCopy& EmployeeCopy::whole() {
    if (!copy_) {
        if (spare_employee_copies.empty()) {
            copy_ = std::make_unique<rt::BufferCopy>();
        } else {
            copy_ = std::move(spare_employee_copies.back());
            spare_employee_copies.pop_back();
        }
    }
    return *copy_;
}

void EmployeeCopy::keep() {
    EMP.keep_buffer(whole());
    kept_ = Kept::Whole;
}

// The cheap form of keep: one string in place of the whole buffer. It is enough only while the
// cost centre is the one EMP field that changes; before anything else in EMP may change, widen
// must be called.
void EmployeeCopy::keep_cost_centre() {
    cost_centre_ = EMP.CCOSTO.str();
    kept_ = Kept::CostCentre;
}

// Turns a cost-centre copy into a whole one that still shows the employee as he was when kept.
// With "100" kept and "200" now in EMP, it sets "100", copies the buffer and sets "200" again, so
// the caller sees no change and put_back later restores "100". Does nothing when the whole is
// already kept or nothing is.
void EmployeeCopy::widen() {
    if (kept_ != Kept::CostCentre) return;
    EmpTable& emp = EMP;
    if (emp.CCOSTO.str() == cost_centre_) {
        emp.keep_buffer(whole());
    } else {
        // Held by value, because the next line overwrites the field it comes from.
        std::string now = emp.CCOSTO.str();
        emp.CCOSTO.assign_fitted(cost_centre_);
        emp.keep_buffer(whole());
        emp.CCOSTO.assign_fitted(now);
    }
    kept_ = Kept::Whole;
}

// Restores as much as was kept, and nothing if nothing was. The whole case can use copy_ directly,
// since kept_ becomes Whole only after whole() has supplied the buffer. It does not reset kept_,
// so it can be called again.
void EmployeeCopy::put_back() const {
    if (kept_ == Kept::Whole) {
        EMP.put_back_buffer(*copy_);
    } else if (kept_ == Kept::CostCentre) {
        EmpTable& emp = EMP;
        if (emp.CCOSTO.str() != cost_centre_) emp.CCOSTO.assign_fitted(cost_centre_);
    }
}

// Pairs the load with a whole copy. run calls load_structure by itself instead, so that it can
// choose the smaller copy where that is enough.
void GrabMvto::CARGAR_ESTRUCTURA() {
    load_structure();
    EMP_COPIA.keep();
}

void GrabMvto::load_structure() {
    EmpTable& emp = EMP;
    // With NVNSINCNV "S" the line takes the employee's own cost centre; otherwise it takes the one
    // in GLO.
    CCOSTO = NVNSINCNV == "S" ? emp.CCOSTO.str() : GLO.W_CCOSTO.str();
    // TBW is read by position: characters 1 to 12 are N_PRESTAMO, 13 to 15 CUOTA_P and 16 to 19
    // the CPTO_ASOC that crea_mlq takes. "0000000012340070150" gives "000000001234", "007" and
    // "0150", so a shorter number must be padded to 12 before anything follows it.
    N_PRESTAMO = rt::clip(rt::sub(GLO.TBW.str(), 1, 12));
    CUOTA_P = rt::clip(rt::sub(GLO.TBW.str(), 13, 3));
    DPTO = emp.DPTO.str();
    AREA = emp.AREA.str();
    OFICIO = emp.OFICIO.str();
    GRUPO = emp.GRUPO.str();
    SUBGRUPO = emp.SUBGRUPO.str();
    UBICACION = emp.UBICACION.str();
    TURNO = emp.TURNO.str();
    HORARIO = emp.HORARIO.str();
    NIVEL = emp.NIVEL.str();
    SUC_CIA = emp.SUC_CIA.str();
    SECCION = emp.SECCION.str();
    PRODUCTO = emp.PRODUCTO.str();
    PROYECTO = emp.PROYECTO.str();
    DIVISION = emp.DIVISION.str();
    SUBDIVISION = emp.SUBDIVISION.str();
    CLASE_EMP = emp.CLASE_EMP.str();
    REL_LABORAL = emp.REL_LABORAL.str();
    REL_SINDICAL = emp.REL_SINDICAL.str();
}

void GrabMvto::ERROR_SQL(std::string_view statement) {
    const std::string cause = rt::failure_cause();
    const std::string line =
        " error " + rt::error_text() + " " + rt::driver_message() + " " + rt::clip(statement);
    const std::string who = " PARA EL EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " +
                            GLO.TAB_N.buffer.CONCEPTO.str() + " NOMBRES" + EMP.APELLIDO.str() +
                            EMP.NOMBRE.str();
    trace_line(line);
    trace_line(who);
    if (DEBUG) {
        trace_line(line);
        trace_line(who);
    }
    // The writer goes on without the rows, but the run must not look clean.
    rt::count_failure("falló una consulta para grabar la línea del concepto " +
                      GLO.TAB_N.buffer.CONCEPTO.clip() + cause);
}

// Replaces GRUPO with the cost centre's CCO_EQV, and only when MOVESTRUCTURA is "GRUPO". A cost
// centre that is not in CCO leaves GRUPO as it was without a report; any other error is counted,
// and the row is still written.
void GrabMvto::moverotraestruc() {
    if (LIQDISTRIB.empty() || MOVESTRUCTURA.empty() || !template_indexed_by_cost_centre()) return;
    rt::OpenedHere cco(CCO);
    CCO.clear();
    CCO.CCOSTO = CCOSTO.str();
    if (CCO.get(CCO.CCOLLAVE)) {
        if (MOVESTRUCTURA == "GRUPO") GRUPO = CCO.CCO_EQV.clip();
    } else if (rt::error_code() != rt::kRecordNotFound) {
        ERROR_SQL("CCO " + CCOSTO.str());
    }
}

void GrabMvto::REDONDEAR_FILA() {
    const std::string code = up_movement_writer(TBC.REDONDEO.str());
    // Kept as a string of its own because line_switch is called again below, and its reference is
    // good only until the next call. RendonAbajo matters for code "M" alone; other codes pass an
    // empty text.
    const std::string round_down =
        code == "M" ? line_switch(TBC.CONCEPTO.str(), LineSwitch::RendonAbajo) : std::string();
    round_movement_row(code, round_down,
                       line_switch(TBC.CONCEPTO.str(), LineSwitch::RedondeoHrsMLQ), VALOR, HORAS);
}

// Queues the row just added, reading it from the MLQ buffer, so it must run before that buffer is
// cleared or refilled. Only rows with a blank ESTADO or "2" go in.
void GrabMvto::CreaQmlq() {
    MlqTable& mlq = MLQ;
    const std::string estado = up_movement_writer(mlq.ESTADO.str());
    if (!estado.empty() && estado != "2") return;
    QmlqEntry& q = GLO.QMLQ.buffer;
    // Emptied first, so that a field not set below cannot keep a value from the previous entry.
    q = QmlqEntry{};
    q.CONCEPTO = mlq.CONCEPTO.str();
    q.HORAS = mlq.HORAS;
    q.VALOR = mlq.VALOR;
    q.CANTIDAD = mlq.CANTIDAD;
    GLO.QMLQ.add();
    if (debugging())
        debug(" En CreaQmlq mlq:concepto " + mlq.CONCEPTO.str() + " mlq:horas " +
              num_movement_writer(mlq.HORAS) + " mlq:valor " + num_movement_writer(mlq.VALOR) +
              " empleado " + mlq.EMPLEADO.str());
}

// Writes one row from the HORAS, VALOR and structure members as they stand; true when it was
// added. Rounding works on the members themselves, so a caller that writes several rows has to set
// HORAS and VALOR again for each.
bool GrabMvto::crea_mlq() {
    // The thread's buffers reached once: each use of one from this file checks it is made.
    MlqTable& mlq = MLQ;
    EmpTable& emp = EMP;
    // Must come before the columns are filled, as it may change the GRUPO that goes into the row.
    moverotraestruc();
    const double horas_antes = HORAS;
    const double valor_antes = VALOR;
    REDONDEAR_FILA();
    if (DEBUGDIF) {
        trace_line(" Diferencias Redondeo Tbc Concepto " + TBC.CONCEPTO.str() + " Horas " +
                   num_movement_writer(horas_antes) + " MLQ:HORAS " + num_movement_writer(HORAS) +
                   " Dif " + num_movement_writer(HORAS - horas_antes) + " Valor " +
                   num_movement_writer(VlrAnteRoud) + " MLQ:VALOR " + num_movement_writer(VALOR) +
                   " Dif " + num_movement_writer(VALOR - VlrAnteRoud) + " Valor fila " +
                   num_movement_writer(valor_antes));
    }
    // The date in WEP counts only when it is set; an empty one leaves the date load_totals took
    // from GLO.F_FINAL.
    if (FECHANVN == "S" && WEP.FECHA > rt::Date{}) FECHA = WEP.FECHA;

    const TabNEntry& tbn = GLO.TAB_N.buffer;
    // The buffer is shared and used for row after row; without the clear, a column not assigned
    // below would carry over from the row before.
    mlq.clear();
    mlq.TIPO_NOM = rt::clip_view(emp.TIPO_NOM.str());
    mlq.CLASE_NOM = rt::clip_view(emp.CLASE_NOM.str());
    mlq.ANO = GLO.ANO.str();
    mlq.MES = GLO.MES.str();
    mlq.PERIODO = GLO.PRD.str();
    mlq.EMPLEADO = rt::clip_view(emp.EMPLEADO.str());
    mlq.APELLIDO = emp.APELLIDO.str();
    mlq.CONCEPTO = rt::clip_view(TBC.CONCEPTO.str());
    mlq.PRIORIDAD = TBC.PRIORIDAD;
    mlq.HORAS = HORAS;
    mlq.VALOR = VALOR;
    mlq.F_LIQ = rt::DateTime{FECHA, rt::Time{}};
    mlq.ACUMULA = TBC.ACUMULA.str();
    mlq.MES_CONTABLE = GLO.MES_CONTABLE.str();
    mlq.N_PRESTAMO = N_PRESTAMO.str();
    mlq.CUOTA_P = CUOTA_P.str();
    mlq.CPTO_ASOC = rt::clip(rt::sub(GLO.TBW.str(), 16, 4));
    mlq.FORMAPAGO = emp.FORMAPAGO.str();
    mlq.BANCO = emp.BANCO.str();
    mlq.SUCURSAL = emp.SUCURSAL.str();
    mlq.CTA_BCO = emp.CTA_BCO.str();
    // Blank is an ordinary row; the column is never NULL.
    mlq.ESTADO = GLO.W_NVP_EST.blank() ? std::string(" ") : GLO.W_NVP_EST.clip();
    mlq.TIPO_C = rt::first_chars(TBC.TIPO.str(), 1);
    mlq.TASA = GLO.TASA;
    mlq.MONEDA = GLO.MONEDA.str();
    mlq.BASE = GLO.MLQBASE;
    mlq.POR_BASE = GLO.MLQPRO_BASE;
    mlq.SALPRO = GLO.MLQSALPRO;
    mlq.DPTO = DPTO.str();
    mlq.AREA = AREA.str();
    mlq.CCOSTO = CCOSTO.str();
    // A second chance for a cost centre that is still blank when the row is filled, for instance
    // because the employee had none when the structure was loaded.
    if (NVNSINCNV == "S" && mlq.CCOSTO.blank()) mlq.CCOSTO = emp.CCOSTO.str();
    // TIPOOC 1 forces the employee's own subgroup over whatever the member holds, and has to
    // happen before SUBGRUPO is copied to the row.
    if (GLO.TIPOOC == 1) SUBGRUPO = emp.SUBGRUPO.str();
    mlq.NIVEL = NIVEL.str();
    mlq.OFICIO = OFICIO.str();
    mlq.GRUPO = GRUPO.str();
    mlq.SUBGRUPO = SUBGRUPO.str();
    mlq.UBICACION = UBICACION.str();
    mlq.TURNO = TURNO.str();
    mlq.HORARIO = HORARIO.str();
    mlq.SECCION = SECCION.str();
    mlq.SUC_CIA = SUC_CIA.str();
    mlq.DIVISION = DIVISION.str();
    mlq.SUBDIVISION = SUBDIVISION.str();
    mlq.PROYECTO = PROYECTO.str();
    mlq.CLASE_EMP = CLASE_EMP.str();
    mlq.REL_LABORAL = REL_LABORAL.str();
    mlq.REL_SINDICAL = REL_SINDICAL.str();
    mlq.PRODUCTO = PRODUCTO.str();
    mlq.TP_CONTR = emp.TP_CONTR.str();
    mlq.CDG_CCF = emp.CDG_CCF.str();
    mlq.CANTIDAD = TBC.CANTIDAD;

    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1) {
        mlq.CONVENIO = rt::clip_view(GLO.CONVENIO.str());
        rt::OpenedHere cptv(CPTV);
        CPTV.clear();
        CPTV.CONCEPTO = rt::clip_view(TBC.CONCEPTO.str());
        CPTV.CONVENIO = GLO.CONVENIO.str();
        // A concept without a CPTV record for this CONVENIO is an ordinary case and leaves
        // CPTCONVENIO blank. Any other error is reported too, but the row is written either way.
        if (CPTV.get(CPTV.CPTVLLAVE)) {
            mlq.CPTCONVENIO = CPTV.CONVENIO.str();
        } else {
            mlq.CPTCONVENIO = "";
            if (rt::error_code() != rt::kRecordNotFound) {
                ERROR_SQL("CPTV " + TBC.CONCEPTO.clip() + " " + GLO.CONVENIO.str());
            }
        }
        mlq.CNSEMPZ = EMPZ.CNSEMPZ;
    } else {
        // Outside a CONVENIO the CPTCONVENIO column is free, and a site that sets the parameter to
        // "S" gets the first 30 characters of the novelty's observation there.
        if (up_movement_writer(nivra_observacion.value()) == "S") {
            mlq.CPTCONVENIO = rt::first_chars(novelty_observation(*this), 30);
        }
        if (MNJTERCERO == "S") mlq.CONVENIO = GLO.CONVENIO.clip();
    }
    link_pending_novelty(*this);
    mlq.USUARIO = WEP.USUARIO.str();
    mlq.SALDO_P = line_balance(*this);

    mlq.NROCONTRATO = rt::clip_view(emp.NROCONTRATO.str());
    mlq.TIPO_COTIZANTE = emp.TIPO_COTIZANTE.str();
    mlq.COL_EXT = "";
    mlq.EXTRANJERO = rt::first_chars(emp.TIPO_COTIZANTE.str(), 1);
    mlq.CNSHSL = emp.CNSHSL;
    mlq.PORC_F_SOLIDARIDAD = tbn.PORC_F_SOLIDARIDAD;
    mlq.PORC_F_SUBSISTENCIA = tbn.PORC_F_SUBSISTENCIA;
    mlq.FECHA_INICIO = rt::DateTime{tbn.FECHA_INICIO_DATE, tbn.FECHA_INICIO_TIME};
    mlq.FECHA_FINAL = rt::DateTime{tbn.FECHA_FINAL_DATE, tbn.FECHA_FINAL_TIME};
    if (up_movement_writer(TBC.CODIGO_FACES.str()) == "FONDOSP") {
        TabNEntry& n = GLO.TAB_N.buffer;
        // The 0.5 defaults go into the shared TAB_N entry, not only into the row, so later rows
        // written from the same entry find them too. They also keep the divisor of the split below
        // above zero.
        if (n.PORC_F_SOLIDARIDAD <= 0) n.PORC_F_SOLIDARIDAD = 0.5;
        if (n.PORC_F_SUBSISTENCIA <= 0) n.PORC_F_SUBSISTENCIA = 0.5;
        mlq.PORC_F_SOLIDARIDAD = n.PORC_F_SOLIDARIDAD;
        mlq.PORC_F_SUBSISTENCIA = n.PORC_F_SUBSISTENCIA;
        mlq.VALOR_F_SOLIDARIDAD = n.VALOR_F_SOLIDARIDAD;
        mlq.VALOR_F_SUBSISTENCIA = n.VALOR_F_SUBSISTENCIA;
        // Shares that already add up to the row are kept as they came. Otherwise the row is split
        // by percentage: 1,000 with 0.5 and 0.25 gives 666.67, rounded to 667, and the other share
        // takes 333.
        if (!rt::same_decimal(mlq.VALOR_F_SOLIDARIDAD + mlq.VALOR_F_SUBSISTENCIA, mlq.VALOR)) {
            // The shares are whole pesos; the subsistence share takes what the rounding of
            // the solidarity share leaves, so the two always add up to the row.
            const double share =
                mlq.VALOR * n.PORC_F_SOLIDARIDAD / (n.PORC_F_SOLIDARIDAD + n.PORC_F_SUBSISTENCIA);
            mlq.VALOR_F_SOLIDARIDAD = rt::round_to(share, 1);
            mlq.VALOR_F_SUBSISTENCIA = mlq.VALOR - mlq.VALOR_F_SOLIDARIDAD;
        }
    }
    // The concept's percentage wins when it is positive; zero or less falls back to the one in the
    // TAB_N entry.
    mlq.PORCENTAJE = TBC.PORCENTAJE > 0 ? TBC.PORCENTAJE : tbn.PORCENTAJE;
    mlq.SAL_INT = tbn.SAL_INT;
    mlq.CANTIDAD = tbn.HORAS;
    mlq.TIPO_INCAPACIDAD = tbn.TIPO_INCAPACIDAD;
    mlq.CNSFACES = static_cast<std::int32_t>(rt::to_long(TBC.CODIGO_FACES.str()));
    mlq.CODIGO_FACES = rt::clip_view(TBC.CODIGO_FACES.str());
    mlq.USUARIO = rt::clip_view(WEP.USUARIO.str());
    mlq.CNSVORN = WEP.ID_WEB;
    mlq.HRS_DIA = TNM.HRS_DIA;
    // An Especie of "Z" still writes the row, with its hours but with value 0. It comes after the
    // fund split, which needs the real value, and changes only the buffer: the VALOR member keeps
    // its amount.
    if (line_switch(TBC.CONCEPTO.str(), LineSwitch::Especie) == "Z") mlq.VALOR = 0;
    mlq.SALMES = WEP.SALMES;

    if (DEBUG) {
        trace_line(
            " ANTES ADD(MLQ) Para el Concepto " + mlq.CONCEPTO.str() + " MLQ:EMPLEADO " +
            mlq.EMPLEADO.str() + " MLQ:HORAS " + num_movement_writer(mlq.HORAS) + " MLQ:VALOR " +
            num_movement_writer(mlq.VALOR) + " MLQ:CANTIDAD " + num_movement_writer(mlq.CANTIDAD) +
            " MLQ:ESTADO " + mlq.ESTADO.str() + " MLQ:TIPO_C " + mlq.TIPO_C.str() + " MLQ:CCOSTO " +
            mlq.CCOSTO.str() + " MLQ:DPTO " + mlq.DPTO.str() + " MLQ:N_PRESTAMO " +
            mlq.N_PRESTAMO.str() + " MLQ:CUOTA_P " + mlq.CUOTA_P.str() + " MLQ:F_LIQ " +
            rt::format_date(mlq.F_LIQ.date, "@D6") + " MLQ:BASE " + num_movement_writer(mlq.BASE) +
            " MLQ:SALPRO " + num_movement_writer(mlq.SALPRO));
    }
    // A refusal does not stop the writer. It goes into the run's failures and the tally, with the
    // value that was not written, and leaves a message through O_CREAMG; false tells the caller
    // that this row is missing.
    if (!add_movement_row()) {
        const std::string cause = rt::failure_cause();
        trace_line(" ERROR() " + rt::error_text() + " ERRORCODE " + rt::num_text(rt::error_code()) +
                   " ERRORFILE() " + rt::clip(mlq.name()) + " MLQ:HORAS " +
                   num_movement_writer(mlq.HORAS) + " MLQ:VALOR " + num_movement_writer(mlq.VALOR));
        // A refused row is a failure of the run, and the office must see which line of
        // which employee is missing.
        rt::count_failure("no se grabó la línea del concepto " + mlq.CONCEPTO.clip() + " de " +
                          amounts::money(mlq.VALOR, amounts::NumberFormat::Colombian) + cause);
        ++tally.rows_failed;
        tally.value_failed += mlq.VALOR;
        O_CREAMG("No se grabó MLQ del concepto " + mlq.CONCEPTO.clip());
        return false;
    }
    ++tally.rows_written;
    // Only after a successful add, so the queue never holds a refused row.
    CreaQmlq();
    if (debugging())
        debug("SE GRABAN O_grabmvto Para el Concepto " + mlq.CONCEPTO.str() + " Valor " +
              num_movement_writer(mlq.VALOR) + " Horas " + num_movement_writer(mlq.HORAS) +
              " Empleado " + mlq.EMPLEADO.str() + " Estado " + mlq.ESTADO.str() + " Tipo " +
              mlq.TIPO_C.str() + " Dpto " + mlq.DPTO.str() + " CNSVORN " +
              rt::num_text(mlq.CNSVORN));
    return true;
}

// Sets three pairs to the same start: the totals, which grav_mlq reads back, the remainders, and
// HORAS and VALOR, which crea_mlq rounds and writes.
void GrabMvto::load_totals() {
    FECHA = GLO.F_FINAL;
    HORAS_TOTAL = GLO.W_HRS_LIQ;
    VALOR_TOTAL = GLO.W_VLR_LIQ;
    HORAS_RESTO = HORAS_TOTAL;
    VALOR_RESTO = VALOR_TOTAL;
    HORAS = HORAS_TOTAL;
    VALOR = VALOR_TOTAL;
}

// Starts again from the totals, since an earlier row may have left rounded or partial amounts in
// HORAS and VALOR. When the template function returns false, the whole amount goes into a single
// row.
void GrabMvto::grav_mlq() {
    HORAS = HORAS_TOTAL;
    VALOR = VALOR_TOTAL;
    if (!distribute_by_template(*this)) crea_mlq();
}

void GrabMvto::run() {
    rt::OpenedHere mlq(MLQ);
    ENTRADA();
    load_structure();
    // The novelty distribution moves the employee to each novelty's structure; the teaching
    // loads call what may read him again. Every other path changes only the cost centre
    // below, and widens the copy before a callee that may read or fetch the employee.
    if (LIQDISTRIB == "S" || LIQDISTRIB == "C") {
        EMP_COPIA.keep();
    } else {
        EMP_COPIA.keep_cost_centre();
    }
    load_totals();

    bool write = true;
    // LiqVlrCero "N" holds back negative values as well as zero. Only the rows are skipped:
    // record_devolution and the restoring of the employee still run.
    if (GLO.W_VLR_LIQ <= 0 && line_switch(TBC.CONCEPTO.str(), LineSwitch::LiqVlrCero) == "N") {
        if (debugging())
            debug(" No se graba el concepto " + TBC.CONCEPTO.str() + " por LiqVlrCero N valor " +
                  num_movement_writer(GLO.W_VLR_LIQ));
        write = false;
    }
    if (write) {
        // Read only for these four modes. In the others MOVESTRUCTURA is not filled here, and
        // moverotraestruc returns at once while it is empty.
        if (LIQDISTRIB == "S" || LIQDISTRIB == "L" || LIQDISTRIB == "C" || LIQDISTRIB == "T") {
            RSPTAVLR = line_switch(TBC.CONCEPTO.str(), LineSwitch::RsptaVlr);
            MOVESTRUCTURA = line_switch(TBC.CONCEPTO.str(), LineSwitch::MovEstructura);
        }
        if (LIQDISTRIB == "S") {
            distribute_over_novelties(*this);
        } else if (LIQDISTRIB == "C") {
            distribute_over_teaching_loads(*this);
        } else if (LIQDISTRIB != "L" && LIQDISTRIB != "T") {
            // Puts the line's cost centre into the shared employee, where called code can read it.
            // The copy was taken before this line, so put_back can undo it.
            EMP.CCOSTO = CCOSTO.str();
            grav_mlq();
        }
    }
    record_devolution(*this);
    // Comes last, so that record_devolution still works with the employee as the writing left him.
    EMP_COPIA.put_back();
}

}  // namespace movement

// The value before rounding that crea_mlq sets against the row's VALOR in its difference trace. It
// is a global, so it outlives the single writer.
double VlrAnteRoud = 0;
const rt::KeptPerRun kept_rounding(VlrAnteRoud);

void O_GRABMVTO() {
    // A new writer for each call, so no switch, structure or amount in its members passes from one
    // concept to the next.
    movement::GrabMvto w;
    w.run();
}
