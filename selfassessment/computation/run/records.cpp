// The creation of one self-assessment record for an affiliation or novelty: the corrected
// return's administrator and salary type, the reported salary and the rate, then the
// record with the employee's identity, structure, contributor type and health period.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ciu.h"
#include "data/tables/ctr.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/pais.h"
#include "data/tables/ser.h"
#include "data/tables/tcot.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/sqlserver.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "selfassessment/computation/run/run.h"
#include "selfassessment/qirna.h"

namespace QIRNA {

// Creates at most one AMA record for an employee on the current ESV row and period, working
// through the shared table buffers. The corrected return may first overwrite ESE; CONTINUAACTIVOS
// then settles salary and rate and calls CreaAma, which looks for an existing record, fills the
// AMA buffer from EMP and TCOT and passes it to add_record. Look-ups are answered from a list of
// identities read once per row when that list still fits. On PostgreSQL, records may be held and
// added together, and trace lines written meanwhile wait with them so that the order is kept.
const QamaEntry* corrected_record(std::string_view employee, std::string_view service) {
    const std::string e = rt::clip(employee), s = rt::clip(service);
    for (const QamaEntry& q : MOD.QAMA.entries()) {
        if (rt::clip(q.EMPLEADO.str()) == e && rt::clip(q.SERVICIO.str()) == s) return &q;
    }
    return nullptr;
}

// Changes only the ESE buffer, and only where the corrected return differs. Without an entry for
// the employee and service it returns null with ESE untouched; an entry that agrees is still
// returned, with `changed` false, because the caller needs its rate.
const QamaEntry* apply_corrected_record(bool& changed) {
    changed = false;
    const QamaEntry* q = corrected_record(ESE.EMPLEADO.str(), ESE.SERVICIO.str());
    if (!q) return nullptr;
    if (rt::clip(q->EMP_SS.str()) != rt::clip(ESE.EMP_SS.str())) {
        ESE.EMP_SS = q->EMP_SS.str();
        // Runs only when the administrator changes. A start date after CAT.F_FIN is brought back
        // to CAT.F_INI: with 1 and 31 March, 10 April becomes 1 March, while 15 March stays.
        if (CAT.F_FIN < ESE.F_VIGENCIA) ESE.F_VIGENCIA = CAT.F_INI;
        changed = true;
    }
    // The salary type travels as text in CLASE_DOCTO; CreaAma writes ESE.SAL_FIJO into the
    // same-named AMA field, so both sides must keep to one coding.
    const auto kind = static_cast<std::int16_t>(rt::to_number(q->CLASE_DOCTO.str()));
    if (kind != ESE.SAL_FIJO) {
        ESE.SAL_FIJO = kind;
        changed = true;
    }
    return q;
}

}  // namespace QIRNA

namespace selfassessment_run {

namespace {

std::string up_run_records(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// A text read as a decimal number; false when it is none (blank is none too).
bool decimal_of(std::string_view text, double& value) {
    const std::string t = rt::trim(text);
    // Set before the first return, so a caller that goes on after false works with 0.
    value = 0;
    if (t.empty()) return false;
    // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text has to be consumed: "12.5" gives 12.5, while "12.5x" stops at the x and is
    // refused.
    if (end != t.c_str() + t.size() || errno == ERANGE) return false;
    value = v;
    return true;
}

}  // namespace

// Acts only on form type "N". CAMBIO tells that ESE was altered, whereas TARIFA_PLAI is taken from
// the entry whether or not anything changed.
void Run::CARGA_ESE_PLANN() {
    CAMBIO = 0;
    if (up_run_records(QIRNA::MOD.GIN.TIPO_PLANILLA.str()) != "N") return;
    trace(" --BUSCAR_QAMA ESE:EMPLEADO " + ESE.EMPLEADO.str() + " ESE:SERVICIO " +
          ESE.SERVICIO.str() + " ESE:SAL_FIJO " + rt::num_text(ESE.SAL_FIJO) + " ESE:EMP_SS " +
          ESE.EMP_SS.str() + " RECORDS(QAMA) " + rt::num_text(QIRNA::MOD.QAMA.records()));
    bool changed = false;
    const QIRNA::QamaEntry* q = QIRNA::apply_corrected_record(changed);
    if (!q) return;
    if (changed) CAMBIO = 1;
    QIRNA::MOD.TARIFA_PLAI = q->TARIFA;
}

// `found` separates a missing variable from one stored blank, since both return an empty text.
// CONTINUAACTIVOS depends on that: missing keeps the reported salary, blank counts as 0.
std::string Run::employee_variable(const std::string& employee, const std::string& name,
                                   bool& found) {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = employee;
    EMV.VARIABLE_ = name;
    found = EMV.get(EMV.EMVLLAVE);
    return found ? EMV.DATO.str() : std::string();
}

// Starts from ESE.SAL_REP and ROW_TARIFA and lets narrower sources replace them. Resetting VERNOV
// and both contributor types first makes CreaAma use the employee's own type, not one left by a
// novelty or by the previous employee.
void Run::CONTINUAACTIVOS() {
    debug(" --INICIA CONTINUAACTIVOS EMPLEADO " + EMPLEADO + " ESE:SAL_REP " +
          rt::num_text(ESE.SAL_REP));
    VERNOV = 0;
    TIPO_COTIZANTE.clear();
    CHOSEN_TIPO.clear();
    TARIFA = ROW_TARIFA;
    SALARIO_REP = ESE.SAL_REP;
    if (ESE.SAL_FIJO == 2 && up_run_records(UPDATESAL2) == "C") {
        EMP.clear();
        EMP.EMPLEADO = EMPLEADO;
        if (!EMP.get(EMP.EMPLLAVE)) EMP.clear();
        bool found = false;
        const std::string text = employee_variable(EMPLEADO, "ESE:SalFijo_2C", found);
        if (found) {
            double value = 0;
            if (!decimal_of(text, value)) {
                trace(" ESE:SalFijo_2C del empleado " + EMPLEADO + " no es un numero: \"" +
                      rt::clip(text) + "\"; se toma 0");
            }
            // Replaces the reported salary even when the text was no number, which gives 0.
            // Otherwise it is kept to hundredths: 1500000.456 becomes 1500000.46.
            SALARIO_REP = rt::round_to(value, 0.01);
        }
    }
    if (CENTRO == 1) {
        rt::OpenedHere ctr(CTR);
        CTR.clear();
        CTR.CODIGO_CT = ESE.CODIGO_CT.str();
        // A missing centre clears the buffer so that the APORTE of one read earlier is not taken;
        // the row's rate then stands, as it does for an APORTE of zero.
        if (!CTR.get(CTR.CTRLLAVE)) CTR.clear();
        if (CTR.APORTE > 0) TARIFA = CTR.APORTE;
    }
    CreaAma();
}

// Codes the collation holds equal are neither less than the other, so a container ordered by this
// keeps them as one key.
bool CollatedLess::operator()(const std::string& a, const std::string& b) const {
    return rt::compare_collated(a, b) < 0;
}

// Reads the identities of the ESV row's records for the period in one statement, sparing
// BUSCAR_AMA a statement per employee. `known` is set last, once the reading has reached its end.
void Run::read_row_records() {
    // Emptied first, so a failed read cannot leave the previous row's identities behind.
    row_records = RowRecords{};
    rt::OpenedHere wdum(WDUM);
    const std::string sql = "SELECT AMA.CNSAMA, AMA.EMPLEADO FROM AMA WHERE " +
                            period_condition("AMA") +
                            " AND AMA.EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) +
                            " AND AMA.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
                            " AND AMA.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str());
    // Unread, each look-up sends its own statement, as it would without this read.
    if (!WDUM.send_sql(sql)) {
        rt::clear_error();
        return;
    }
    while (WDUM.next()) {
        // For an employee with several records the last one read wins, as it does in the buffer
        // when BUSCAR_AMA reads them by statement: 10 then 12 leaves 12.
        row_records.ids[rt::clip(WDUM.C2.str())] =
            static_cast<std::int32_t>(rt::to_number(WDUM.C1.str()));
    }
    // The loop also ends on an error. A partial list would make existing records look absent and
    // have them created again, so it is discarded.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        row_records.ids.clear();
        rt::clear_error();
        return;
    }
    row_records.known = true;
    row_records.entity = rt::clip(ESV.EMP_SS.str());
    row_records.branch = rt::clip(ESV.SUCURSAL.str());
    row_records.service = rt::clip(ESV.SERVICIO.str());
    row_records.year = rt::clip(GLO.ANO.str());
    row_records.month = rt::clip(GLO.MES.str());
    row_records.cat = QIRNA::MOD.CNSCAT;
}

// The list answers only for the row, period and CNSCAT it was read under; once one of them moves
// on, look-ups go back to the database. Text is compared by collation.
bool Run::row_records_apply() const {
    const auto same = [](const std::string& kept, std::string_view now) {
        return rt::compare_collated(kept, rt::clip(now)) == 0;
    };
    return row_records.known && same(row_records.entity, ESV.EMP_SS.str()) &&
           same(row_records.branch, ESV.SUCURSAL.str()) &&
           same(row_records.service, ESV.SERVICIO.str()) && same(row_records.year, GLO.ANO.str()) &&
           same(row_records.month, GLO.MES.str()) && row_records.cat == QIRNA::MOD.CNSCAT;
}

// Tells whether the employee already has a record on this row and leaves its identity in
// AMA.CNSAMA. Held records are in neither the list nor the database, hence the adding beforehand
// when this employee's is held or the statement has to be sent.
bool Run::BUSCAR_AMA() {
    FILTRADO = "SELECT AMA.CNSAMA FROM AMA WHERE " + period_condition("AMA") +
               " AND AMA.EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) +
               " AND AMA.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
               " AND AMA.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str()) +
               " AND AMA.EMPLEADO = " + FNSQLFMT(EMPLEADO);
    bool found = false;
    // A record of the employee still held is added first, to be found or not as it goes.
    if (holds_record_of(EMPLEADO) || !row_records_apply()) add_held_records();
    if (row_records_apply()) {
        // Answered from the row's records as the statement would: the last record's
        // identity in the buffer, the read past its end.
        const auto record = row_records.ids.find(rt::clip(EMPLEADO));
        found = record != row_records.ids.end();
        if (found) AMA.CNSAMA = record->second;
        ERROR_SQL(true);
        rt::set_error(rt::kNoRecordAvailable);
    } else {
        if (ERROR_SQL(AMA.send_sql(FILTRADO))) return false;
        while (AMA.next()) found = true;
        if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
    }
    if (found)
        debug(" ENCUENTRA AMA EMPLEADO " + EMPLEADO + " " + ESV.EMP_SS.str() + " " +
              ESV.SUCURSAL.str() + " " + ESV.SERVICIO.str());
    return found;
}

// Copies from the EMP buffer as it stands, so EMP must already hold this employee.
void Run::estructura_adm() {
    AMA.DPTO = EMP.DPTO.str();
    AMA.CCOSTO = EMP.CCOSTO.str();
    AMA.SECCION = EMP.SECCION.str();
    AMA.AREA = EMP.AREA.str();
    AMA.NIVEL = EMP.NIVEL.str();
    AMA.UBICACION = EMP.UBICACION.str();
    AMA.GRUPO = EMP.GRUPO.str();
    AMA.SUBGRUPO = EMP.SUBGRUPO.str();
    AMA.PROYECTO = EMP.PROYECTO.str();
    AMA.CDG_CCF = EMP.CDG_CCF.str();
    AMA.DIVISION = EMP.DIVISION.str();
    AMA.SUBDIVISION = EMP.SUBDIVISION.str();
    AMA.SUC_CIA = EMP.SUC_CIA.str();
    AMA.REL_LABORAL = EMP.REL_LABORAL.str();
    AMA.REL_SINDICAL = EMP.REL_SINDICAL.str();
    AMA.TP_CONTR = EMP.TP_CONTR.str();
    AMA.TIPO_NOM = EMP.TIPO_NOM.str();
    AMA.CLASE_NOM = EMP.CLASE_NOM.str();
    AMA.PRODUCTO = EMP.PRODUCTO.str();
}

// The country of a city, through its department: true when it is found, `abroad` when it
// is not the installation's own. Each missing link is traced with the employee.
bool Run::born_abroad(const std::string& city, bool birth, bool& found) {
    rt::OpenedHere ciu(CIU), dep(DEP), pais(PAIS);
    const std::string who = rt::clip(EMP.EMPLEADO.str());
    const std::string tail = who + " - " + who;
    // The country answer is the return value, and `found` tells whether it can be relied on: false
    // with `found` false means unknown, not national. `birth` only selects the wording of the
    // trace.
    found = false;
    CIU.clear();
    CIU.CIUDAD = city;
    if (rt::clip(city).empty() || !CIU.get(CIU.CIULLAVE)) {
        trace(birth ? " EMPLEADO SIN CIUDAD DE NACIMIENTO CONTROL EXTRAJERO REVISE - " + tail
                    : " EMPLEADO SIN CIUDAD DE TRABAJO CONTROL COL EXTRAJERO REVISE - " + tail);
        return false;
    }
    DEP.clear();
    DEP.DPTO = CIU.DPTO.str();
    if (!DEP.get(DEP.DEPLLAVE)) {
        trace(birth
                  ? " EMPLEADO SIN DEPARTAMENTO DE NACIMEINTO CONTROL EXTRAJERO REVISE - " + tail
                  : " EMPLEADO SIN DEPARTAMENTO DE TRABAJO CONTROL COL EXTRAJERO REVISE - " + tail);
        return false;
    }
    PAIS.clear();
    PAIS.PAIS = DEP.PAIS.str();
    if (!PAIS.get(PAIS.PAISLLAVE)) {
        trace(birth ? " EMPLEADO SIN PAIS DE NACIMEINTO CONTROL EXTRAJERO REVISE - " + tail
                    : " EMPLEADO SIN PAIS DE TRABAJO CONTROL COL EXTRAJERO REVISE - " + tail);
        return false;
    }
    found = true;
    return PAIS.IDLOCAL == 0;
}

// Leaves without a record when one exists, when the employee is missing or skipped as an alias, or
// when a national works abroad on health. The look-up has to precede AMA.clear(), as it uses the
// same buffer.
void Run::CreaAma() {
    debug(" INICIA CreaAma AMA EMPLEADO " + EMPLEADO + " " + ESV.EMP_SS.str() + " " +
          ESV.SUCURSAL.str() + " " + ESV.SERVICIO.str());
    if (BUSCAR_AMA()) return;
    AMA.clear();
    AMA.ANO = GLO.ANO.str();
    AMA.MES = GLO.MES.str();
    AMA.EMP_SS = ESV.EMP_SS.str();
    AMA.SUCURSAL = ESV.SUCURSAL.str();
    AMA.SERVICIO = ESV.SERVICIO.str();
    AMA.EMPLEADO = rt::clip(EMPLEADO);
    rt::OpenedHere emp(EMP), tcot(TCOT);
    EMP.clear();
    EMP.EMPLEADO = AMA.EMPLEADO.str();
    if (!EMP.get(EMP.EMPLLAVE)) {
        // With this setting at "S" a missing employee is passed over silently; otherwise it is
        // both a message of the run and a trace line.
        if (up_run_records(AUTOLINTEGRADA) == "S") return;
        const std::string line = "Empleado no existe " + AMA.EMPLEADO.str() + " " +
                                 ESV.EMP_SS.str() + " " + ESV.SUCURSAL.str() + " " +
                                 ESV.SERVICIO.str();
        QIRNA::add_message(line);
        trace(line);
        return;
    }
    if (QIRNA::MOD.VERIFIQUEALIAS == 1 && !rt::clip(EMP.IDEMPLEADOOR.str()).empty()) return;
    AMA.APELL_NOMB = rt::clip(EMP.APELLIDO.str()) + " " + rt::clip(EMP.NOMBRE.str());
    AMA.APELLIDO = rt::clip(EMP.APELLIDO.str());
    AMA.NOMBRE = rt::clip(EMP.NOMBRE.str());
    AMA.DOCTO_IDENT = EMP.DOCTO_IDENT.str();
    AMA.TIPO_ID = EMP.CLASE_DOCTO.str();
    AMA.SALARIO = SALARIO_REP;
    AMA.SAL_BAS = SALARIO_REP;
    AMA.DIAS_COT = 30;
    estructura_adm();

    // The contributor type: the novelty's in the novelty pass, else the employee's.
    if (VERNOV == 1 && !rt::clip(TIPO_COTIZANTE).empty()) CHOSEN_TIPO = rt::clip(TIPO_COTIZANTE);
    // A type already chosen is kept, which is why CONTINUAACTIVOS clears it for each employee.
    if (rt::clip(CHOSEN_TIPO).empty()) CHOSEN_TIPO = rt::clip(EMP.TIPO_COTIZANTE.str());
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = CHOSEN_TIPO;
    // An unknown type leaves blank codes in the record, which is still created; the trace below
    // reports it.
    if (!TCOT.get(TCOT.TCOTLLAVE)) TCOT.clear();
    AMA.PENSIONADO = TCOT.PENSIONADO.str();
    AMA.COD_TIPO = TCOT.COD_TIPO.str();
    AMA.COD_SUBTIPO = TCOT.COD_SUBTIPO.str();
    AMA.CIUDAD_TRABAJA = EMP.CIUDAD_TRABAJA.str();
    AMA.TIPO_COTIZANTE = TCOT.TIPO_COTIZANTE.str();
    const std::string who = rt::clip(AMA.EMPLEADO.str());
    if (AMA.COD_TIPO.blank()) {
        trace(" Para el empleado " + who + " TIPO_COTIZANTE " + EMP.TIPO_COTIZANTE.str() +
              " EN BLANCO REVISE TCOT o EMP  ");
    }
    if (AMA.CIUDAD_TRABAJA.blank()) {
        trace(" Para el empleado " + who + " TIPO_COTIZANTE " + EMP.TIPO_COTIZANTE.str() +
              " AMA:CIUDAD_TRABAJA EN BLANCO REVISE TCOT o EMP  ");
    }

    const bool health = rt::clip(SER.TIPO.str()) == "S";
    // Foreigners' rate on health.
    if (up_run_records(CTROLEXT) == "S" && health) {
        bool found = false;
        // Overrides the centre's rate too. An unknown country of birth keeps the rate already
        // settled.
        if (born_abroad(EMP.CIUDAD_N.str(), true, found) && found) TARIFA = TARIFAESP;
    }
    AMA.TARIFA = rt::round_to(TARIFA, 0.001);

    // The health period: the month after the record's.
    {
        // December rolls over: 2023 and 12 give month 13, which becomes month "01" of 2024.
        long year = static_cast<long>(rt::to_number(AMA.ANO.str()));
        long month = static_cast<long>(rt::to_number(AMA.MES.str())) + 1;
        if (month > 12) {
            month = 1;
            ++year;
        }
        AMA.ANOS = rt::num_text(year);
        AMA.MESS = rt::format_number(static_cast<double>(month), "@N02");
    }

    // A national working abroad has no health record here.
    bool create = true;
    if (up_run_records(VALIDAEXT) == "S" && health) {
        bool found = false;
        const bool abroad = born_abroad(EMP.CIUDAD_N.str(), true, found);
        // Without the test of `found`, an employee whose birthplace cannot be traced would count
        // as a national and could lose the record.
        if (found && !abroad) {
            bool work_found = false;
            const bool works_abroad = born_abroad(EMP.CIUDAD_TRABAJA.str(), false, work_found);
            if (work_found && works_abroad) create = false;
        }
    }
    if (!create) return;

    AMA.CODIGOEMP = EMP.EMPLEADO.str();
    AMA.NROCONTRATO = EMP.NROCONTRATO.str();
    AMA.CNSCAT = CAT.CNSCAT;
    AMA.TIPO_PLANILLA = CAT.TIPO_PLANILLA.str();
    AMA.CNSVORN = WEP.ID_WEB;
    AMA.CLASE_DOCTO = rt::num_text(ESE.SAL_FIJO);
    AMA.FONDO_SOLI = 0;
    AMA.COTIZ_VAP = 0;
    AMA.DIAS_IRP = 0;
    AMA.USUARIO = rt::clip(GLO.USUARIO.str());
    AMA.CDGCIA = rt::clip(GLO.CIAUSR.str());
    debug(" FIN CreaAma A GRABAR EMPLEADO " + who + " AMA:TARIFA " + rt::num_text(AMA.TARIFA) +
          " AMA:SAL_BAS " + rt::num_text(AMA.SAL_BAS));
    add_record();
}

// Both the single and the joint adding end here, with the AMA buffer holding the record and its
// identity. A success enters the list, so a later look-up on the row finds it.
void Run::record_added(bool ok) {
    if (!ok) {
        trace("------ERROR ADD AMA " + rt::error_text() + " ADD ama " + rt::driver_message());
        // The run goes on; the record's absence is a failure the exit status reports.
        rt::count_failure();
        if (rt::storage_failed()) throw StorageStop{};
        return;
    }
    if (row_records_apply()) row_records.ids[rt::clip(AMA.EMPLEADO.str())] = AMA.CNSAMA;
    ++QIRNA::MOD.run.created;
}

bool Run::holds_record_of(const std::string& employee) const {
    const std::string code = rt::clip(employee);
    for (const std::string& held : held_employees)
        if (rt::compare_collated(code, held) == 0) return true;
    return false;
}

// Holds a record only on PostgreSQL and while the row's list applies, because look-ups can then be
// answered without a statement that would miss the held ones. Otherwise it is added at once.
void Run::add_record() {
    constexpr std::size_t kTogether = 64;
    if (!rt::thread_connection().postgres() || !row_records_apply()) {
        record_added(AMA.add());
        return;
    }
    if (held_records.empty()) {
        // Set with the first held record and taken down when the records are added or dropped. It
        // captures this Run, so it must not outlast it.
        rt::set_before_trace_line([this](std::string_view line) {
            waiting.push_back({std::string(line), 0});
            return true;
        });
    }
    held_records.push_back(AMA.snapshot());
    held_employees.push_back(rt::clip(AMA.EMPLEADO.str()));
    // Record 0 marks a trace line; other values are positions counted from 1, so the third held
    // record waits as 3 and is read back as rows[2].
    waiting.push_back({{}, held_records.size()});
    if (held_records.size() >= kTogether) add_held_records();
}

// Replays records and trace lines in the order they arose. If the joint adding is refused, each
// record is added singly in the same loop.
void Run::add_held_records() {
    if (held_records.empty()) return;
    // Taken down before the replay; otherwise lines traced by record_added would queue again
    // instead of being written.
    rt::set_before_trace_line(nullptr);
    std::vector<rt::RecordSnapshot> rows;
    std::vector<Waiting> lines;
    // Moved to locals so that nothing counts as held any more, even if record_added throws
    // StorageStop halfway.
    rows.swap(held_records);
    lines.swap(waiting);
    held_employees.clear();
    // The replay overwrites AMA, which may already be in use for another record, so its contents
    // are put back afterwards.
    const rt::RecordSnapshot buffer = AMA.snapshot();
    std::vector<long long> numbers;
    // A record alone goes as any record does.
    const bool together = rows.size() > 1 && rt::add_rows_together(AMA, rows, numbers);
    std::int32_t last = 0;
    for (const Waiting& w : lines) {
        if (w.record == 0) {
            rt::append_trace_line(w.line);
            continue;
        }
        // The joint adding returns identities in `numbers`, not in the buffer; they must be in
        // CNSAMA before record_added enters them in the list.
        AMA.restore(rows[w.record - 1]);
        if (together) AMA.CNSAMA = static_cast<std::int32_t>(numbers[w.record - 1]);
        // A storage error stops the records, and the lines after, where it stops one alone.
        record_added(together || AMA.add());
        last = AMA.CNSAMA;
    }
    AMA.restore(buffer);
    // The last record stays in the buffer with its identity, as its adding leaves it.
    if (buffer == rows.back()) AMA.CNSAMA = last;
}

// Gives up the held records without adding or counting them, but still writes the trace lines that
// waited with them, in their order.
void Run::drop_held_records() {
    if (held_records.empty()) return;
    rt::set_before_trace_line(nullptr);
    held_records.clear();
    held_employees.clear();
    std::vector<Waiting> lines;
    lines.swap(waiting);
    for (const Waiting& w : lines)
        if (w.record == 0) rt::append_trace_line(w.line);
}

}  // namespace selfassessment_run
