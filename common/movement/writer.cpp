// The movement writer: the current concept's result as payroll movement rows.
#include "common/movement/writer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/movement.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/cptv.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

WriteTally tally;
const rt::KeptPerRun kept_tally(tally);

std::string up_movement_writer(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// A switch of the current concept: its first `width` characters, clipped and upper-cased.
std::string variable_movement_writer(std::string_view name, std::size_t width) {
    return up_movement_writer(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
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

void GrabMvto::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

void GrabMvto::ENTRADA() {
    DEBUG = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Debug")) != 0;
    LIQDISTRIB = variable_movement_writer("LiqDistrib", 20);
    VERIFICAVAC = variable_movement_writer("Liq:VerificaVac", 20);
    if (VERIFICAVAC.empty()) VERIFICAVAC = up_movement_writer(verifica_vac.value());
    NVNSINCNV = variable_movement_writer("NvnSinCnv", 4);
    FACTHRSCAT = variable_movement_writer("FactHrsCat", 5);
    FECHANVN = variable_movement_writer("FechaNvn", 4);
    MNJTERCERO = variable_movement_writer("LIQ:MNJTERCERO", 5);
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

EmployeeCopy::EmployeeCopy() {
    if (spare_employee_copies.empty()) {
        copy_ = std::make_unique<rt::BufferCopy>();
    } else {
        copy_ = std::move(spare_employee_copies.back());
        spare_employee_copies.pop_back();
    }
}

EmployeeCopy::~EmployeeCopy() {
    spare_employee_copies.push_back(std::move(copy_));
}

void EmployeeCopy::keep() {
    EMP.keep_buffer(*copy_);
    kept_ = true;
}

void EmployeeCopy::put_back() const {
    if (kept_) EMP.put_back_buffer(*copy_);
}

void GrabMvto::CARGAR_ESTRUCTURA() {
    CCOSTO = NVNSINCNV == "S" ? EMP.CCOSTO.str() : GLO.W_CCOSTO.str();
    N_PRESTAMO = rt::clip(rt::sub(GLO.TBW.str(), 1, 12));
    CUOTA_P = rt::clip(rt::sub(GLO.TBW.str(), 13, 3));
    DPTO = EMP.DPTO.str();
    AREA = EMP.AREA.str();
    OFICIO = EMP.OFICIO.str();
    GRUPO = EMP.GRUPO.str();
    SUBGRUPO = EMP.SUBGRUPO.str();
    UBICACION = EMP.UBICACION.str();
    TURNO = EMP.TURNO.str();
    HORARIO = EMP.HORARIO.str();
    NIVEL = EMP.NIVEL.str();
    SUC_CIA = EMP.SUC_CIA.str();
    SECCION = EMP.SECCION.str();
    PRODUCTO = EMP.PRODUCTO.str();
    PROYECTO = EMP.PROYECTO.str();
    DIVISION = EMP.DIVISION.str();
    SUBDIVISION = EMP.SUBDIVISION.str();
    CLASE_EMP = EMP.CLASE_EMP.str();
    REL_LABORAL = EMP.REL_LABORAL.str();
    REL_SINDICAL = EMP.REL_SINDICAL.str();
    EMP_COPIA.keep();
}

void GrabMvto::ERROR_SQL(std::string_view statement) {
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
    rt::count_failure();
}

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
    const std::string round_down =
        code == "M" ? variable_movement_writer("RendonAbajo", 4) : std::string();
    round_movement_row(code, round_down, variable_movement_writer("RedondeoHrsMLQ", 5), VALOR,
                       HORAS);
}

void GrabMvto::CreaQmlq() {
    const std::string estado = up_movement_writer(MLQ.ESTADO.str());
    if (!estado.empty() && estado != "2") return;
    QmlqEntry& q = GLO.QMLQ.buffer;
    q = QmlqEntry{};
    q.CONCEPTO = MLQ.CONCEPTO.str();
    q.HORAS = MLQ.HORAS;
    q.VALOR = MLQ.VALOR;
    q.CANTIDAD = MLQ.CANTIDAD;
    GLO.QMLQ.add();
    if (debugging())
        debug(" En CreaQmlq mlq:concepto " + MLQ.CONCEPTO.str() + " mlq:horas " +
              num_movement_writer(MLQ.HORAS) + " mlq:valor " + num_movement_writer(MLQ.VALOR) +
              " empleado " + MLQ.EMPLEADO.str());
}

bool GrabMvto::crea_mlq() {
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
    if (FECHANVN == "S" && WEP.FECHA > rt::Date{}) FECHA = WEP.FECHA;

    const TabNEntry& tbn = GLO.TAB_N.buffer;
    MLQ.clear();
    MLQ.TIPO_NOM = rt::clip_view(EMP.TIPO_NOM.str());
    MLQ.CLASE_NOM = rt::clip_view(EMP.CLASE_NOM.str());
    MLQ.ANO = GLO.ANO.str();
    MLQ.MES = GLO.MES.str();
    MLQ.PERIODO = GLO.PRD.str();
    MLQ.EMPLEADO = rt::clip_view(EMP.EMPLEADO.str());
    MLQ.APELLIDO = EMP.APELLIDO.str();
    MLQ.CONCEPTO = rt::clip_view(TBC.CONCEPTO.str());
    MLQ.PRIORIDAD = TBC.PRIORIDAD;
    MLQ.HORAS = HORAS;
    MLQ.VALOR = VALOR;
    MLQ.F_LIQ = rt::DateTime{FECHA, rt::Time{}};
    MLQ.ACUMULA = TBC.ACUMULA.str();
    MLQ.MES_CONTABLE = GLO.MES_CONTABLE.str();
    MLQ.N_PRESTAMO = N_PRESTAMO.str();
    MLQ.CUOTA_P = CUOTA_P.str();
    MLQ.CPTO_ASOC = rt::clip(rt::sub(GLO.TBW.str(), 16, 4));
    MLQ.FORMAPAGO = EMP.FORMAPAGO.str();
    MLQ.BANCO = EMP.BANCO.str();
    MLQ.SUCURSAL = EMP.SUCURSAL.str();
    MLQ.CTA_BCO = EMP.CTA_BCO.str();
    // Blank is an ordinary row; the column is never NULL.
    MLQ.ESTADO = GLO.W_NVP_EST.blank() ? std::string(" ") : GLO.W_NVP_EST.clip();
    MLQ.TIPO_C = rt::first_chars(TBC.TIPO.str(), 1);
    MLQ.TASA = GLO.TASA;
    MLQ.MONEDA = GLO.MONEDA.str();
    MLQ.BASE = GLO.MLQBASE;
    MLQ.POR_BASE = GLO.MLQPRO_BASE;
    MLQ.SALPRO = GLO.MLQSALPRO;
    MLQ.DPTO = DPTO.str();
    MLQ.AREA = AREA.str();
    MLQ.CCOSTO = CCOSTO.str();
    if (NVNSINCNV == "S" && MLQ.CCOSTO.blank()) MLQ.CCOSTO = EMP.CCOSTO.str();
    if (GLO.TIPOOC == 1) SUBGRUPO = EMP.SUBGRUPO.str();
    MLQ.NIVEL = NIVEL.str();
    MLQ.OFICIO = OFICIO.str();
    MLQ.GRUPO = GRUPO.str();
    MLQ.SUBGRUPO = SUBGRUPO.str();
    MLQ.UBICACION = UBICACION.str();
    MLQ.TURNO = TURNO.str();
    MLQ.HORARIO = HORARIO.str();
    MLQ.SECCION = SECCION.str();
    MLQ.SUC_CIA = SUC_CIA.str();
    MLQ.DIVISION = DIVISION.str();
    MLQ.SUBDIVISION = SUBDIVISION.str();
    MLQ.PROYECTO = PROYECTO.str();
    MLQ.CLASE_EMP = CLASE_EMP.str();
    MLQ.REL_LABORAL = REL_LABORAL.str();
    MLQ.REL_SINDICAL = REL_SINDICAL.str();
    MLQ.PRODUCTO = PRODUCTO.str();
    MLQ.TP_CONTR = EMP.TP_CONTR.str();
    MLQ.CDG_CCF = EMP.CDG_CCF.str();
    MLQ.CANTIDAD = TBC.CANTIDAD;

    if (rt::to_number(GLO.IND_CONVENIO.str()) == 1) {
        MLQ.CONVENIO = rt::clip_view(GLO.CONVENIO.str());
        rt::OpenedHere cptv(CPTV);
        CPTV.clear();
        CPTV.CONCEPTO = rt::clip_view(TBC.CONCEPTO.str());
        CPTV.CONVENIO = GLO.CONVENIO.str();
        if (CPTV.get(CPTV.CPTVLLAVE)) {
            MLQ.CPTCONVENIO = CPTV.CONVENIO.str();
        } else {
            MLQ.CPTCONVENIO = "";
            if (rt::error_code() != rt::kRecordNotFound) {
                ERROR_SQL("CPTV " + TBC.CONCEPTO.clip() + " " + GLO.CONVENIO.str());
            }
        }
        MLQ.CNSEMPZ = EMPZ.CNSEMPZ;
    } else {
        if (up_movement_writer(nivra_observacion.value()) == "S") {
            MLQ.CPTCONVENIO = rt::first_chars(novelty_observation(*this), 30);
        }
        if (MNJTERCERO == "S") MLQ.CONVENIO = GLO.CONVENIO.clip();
    }
    link_pending_novelty(*this);
    MLQ.USUARIO = WEP.USUARIO.str();
    MLQ.SALDO_P = line_balance(*this);

    MLQ.NROCONTRATO = rt::clip_view(EMP.NROCONTRATO.str());
    MLQ.TIPO_COTIZANTE = EMP.TIPO_COTIZANTE.str();
    MLQ.COL_EXT = "";
    MLQ.EXTRANJERO = rt::first_chars(EMP.TIPO_COTIZANTE.str(), 1);
    MLQ.CNSHSL = EMP.CNSHSL;
    MLQ.PORC_F_SOLIDARIDAD = tbn.PORC_F_SOLIDARIDAD;
    MLQ.PORC_F_SUBSISTENCIA = tbn.PORC_F_SUBSISTENCIA;
    MLQ.FECHA_INICIO = rt::DateTime{tbn.FECHA_INICIO_DATE, tbn.FECHA_INICIO_TIME};
    MLQ.FECHA_FINAL = rt::DateTime{tbn.FECHA_FINAL_DATE, tbn.FECHA_FINAL_TIME};
    if (up_movement_writer(TBC.CODIGO_FACES.str()) == "FONDOSP") {
        TabNEntry& n = GLO.TAB_N.buffer;
        if (n.PORC_F_SOLIDARIDAD <= 0) n.PORC_F_SOLIDARIDAD = 0.5;
        if (n.PORC_F_SUBSISTENCIA <= 0) n.PORC_F_SUBSISTENCIA = 0.5;
        MLQ.PORC_F_SOLIDARIDAD = n.PORC_F_SOLIDARIDAD;
        MLQ.PORC_F_SUBSISTENCIA = n.PORC_F_SUBSISTENCIA;
        MLQ.VALOR_F_SOLIDARIDAD = n.VALOR_F_SOLIDARIDAD;
        MLQ.VALOR_F_SUBSISTENCIA = n.VALOR_F_SUBSISTENCIA;
        if (!rt::same_decimal(MLQ.VALOR_F_SOLIDARIDAD + MLQ.VALOR_F_SUBSISTENCIA, MLQ.VALOR)) {
            // The shares are whole pesos; the subsistence share takes what the rounding of
            // the solidarity share leaves, so the two always add up to the row.
            const double share =
                MLQ.VALOR * n.PORC_F_SOLIDARIDAD / (n.PORC_F_SOLIDARIDAD + n.PORC_F_SUBSISTENCIA);
            MLQ.VALOR_F_SOLIDARIDAD = rt::round_to(share, 1);
            MLQ.VALOR_F_SUBSISTENCIA = MLQ.VALOR - MLQ.VALOR_F_SOLIDARIDAD;
        }
    }
    MLQ.PORCENTAJE = TBC.PORCENTAJE > 0 ? TBC.PORCENTAJE : tbn.PORCENTAJE;
    MLQ.SAL_INT = tbn.SAL_INT;
    MLQ.CANTIDAD = tbn.HORAS;
    MLQ.TIPO_INCAPACIDAD = tbn.TIPO_INCAPACIDAD;
    MLQ.CNSFACES = static_cast<std::int32_t>(rt::to_long(TBC.CODIGO_FACES.str()));
    MLQ.CODIGO_FACES = rt::clip_view(TBC.CODIGO_FACES.str());
    MLQ.USUARIO = rt::clip_view(WEP.USUARIO.str());
    MLQ.CNSVORN = WEP.ID_WEB;
    MLQ.HRS_DIA = TNM.HRS_DIA;
    if (variable_movement_writer("Especie", 1) == "Z") MLQ.VALOR = 0;
    MLQ.SALMES = WEP.SALMES;

    if (DEBUG) {
        trace_line(
            " ANTES ADD(MLQ) Para el Concepto " + MLQ.CONCEPTO.str() + " MLQ:EMPLEADO " +
            MLQ.EMPLEADO.str() + " MLQ:HORAS " + num_movement_writer(MLQ.HORAS) + " MLQ:VALOR " +
            num_movement_writer(MLQ.VALOR) + " MLQ:CANTIDAD " + num_movement_writer(MLQ.CANTIDAD) +
            " MLQ:ESTADO " + MLQ.ESTADO.str() + " MLQ:TIPO_C " + MLQ.TIPO_C.str() + " MLQ:CCOSTO " +
            MLQ.CCOSTO.str() + " MLQ:DPTO " + MLQ.DPTO.str() + " MLQ:N_PRESTAMO " +
            MLQ.N_PRESTAMO.str() + " MLQ:CUOTA_P " + MLQ.CUOTA_P.str() + " MLQ:F_LIQ " +
            rt::format_date(MLQ.F_LIQ.date, "@D6") + " MLQ:BASE " + num_movement_writer(MLQ.BASE) +
            " MLQ:SALPRO " + num_movement_writer(MLQ.SALPRO));
    }
    if (!add_movement_row()) {
        trace_line(" ERROR() " + rt::error_text() + " ERRORCODE " + rt::num_text(rt::error_code()) +
                   " ERRORFILE() " + rt::clip(MLQ.name()) + " MLQ:HORAS " +
                   num_movement_writer(MLQ.HORAS) + " MLQ:VALOR " + num_movement_writer(MLQ.VALOR));
        // A refused row is a failure of the run, and the office must see which line of
        // which employee is missing.
        rt::count_failure();
        ++tally.rows_failed;
        tally.value_failed += MLQ.VALOR;
        O_CREAMG("No se grabó MLQ del concepto " + MLQ.CONCEPTO.clip());
        return false;
    }
    ++tally.rows_written;
    CreaQmlq();
    if (debugging())
        debug("SE GRABAN O_grabmvto Para el Concepto " + MLQ.CONCEPTO.str() + " Valor " +
              num_movement_writer(MLQ.VALOR) + " Horas " + num_movement_writer(MLQ.HORAS) +
              " Empleado " + MLQ.EMPLEADO.str() + " Estado " + MLQ.ESTADO.str() + " Tipo " +
              MLQ.TIPO_C.str() + " Dpto " + MLQ.DPTO.str() + " CNSVORN " +
              rt::num_text(MLQ.CNSVORN));
    return true;
}

void GrabMvto::load_totals() {
    FECHA = GLO.F_FINAL;
    HORAS_TOTAL = GLO.W_HRS_LIQ;
    VALOR_TOTAL = GLO.W_VLR_LIQ;
    HORAS_RESTO = HORAS_TOTAL;
    VALOR_RESTO = VALOR_TOTAL;
    HORAS = HORAS_TOTAL;
    VALOR = VALOR_TOTAL;
}

void GrabMvto::grav_mlq() {
    HORAS = HORAS_TOTAL;
    VALOR = VALOR_TOTAL;
    if (!distribute_by_template(*this)) crea_mlq();
}

void GrabMvto::run() {
    rt::OpenedHere mlq(MLQ);
    ENTRADA();
    CARGAR_ESTRUCTURA();
    load_totals();

    bool write = true;
    if (GLO.W_VLR_LIQ <= 0 && variable_movement_writer("LiqVlrCero", 5) == "N") {
        if (debugging())
            debug(" No se graba el concepto " + TBC.CONCEPTO.str() + " por LiqVlrCero N valor " +
                  num_movement_writer(GLO.W_VLR_LIQ));
        write = false;
    }
    if (write) {
        if (LIQDISTRIB == "S" || LIQDISTRIB == "L" || LIQDISTRIB == "C" || LIQDISTRIB == "T") {
            RSPTAVLR = variable_movement_writer("Liq:RsptaVlr", 12);
            MOVESTRUCTURA = variable_movement_writer("Liq:MovEstructura", 21);
        }
        if (LIQDISTRIB == "S") {
            distribute_over_novelties(*this);
        } else if (LIQDISTRIB == "C") {
            distribute_over_teaching_loads(*this);
        } else if (LIQDISTRIB != "L" && LIQDISTRIB != "T") {
            EMP.CCOSTO = CCOSTO.str();
            grav_mlq();
        }
    }
    record_devolution(*this);
    EMP_COPIA.put_back();
}

}  // namespace movement

double VlrAnteRoud = 0;
const rt::KeptPerRun kept_rounding(VlrAnteRoud);

void O_GRABMVTO() {
    movement::GrabMvto w;
    w.run();
}
