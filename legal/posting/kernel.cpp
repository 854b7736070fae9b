// The steps the postings of the module share.
#include "legal/posting/kernel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/generic.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/context/posting.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/ccu.h"
#include "data/tables/cnm.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/ebm.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace posting {

// Runs before run_posting_request measures the trace file, so the heading written here is already
// part of the size that open_trace_if_grown compares with.
void clear_trace_and_head(std::string_view process_text) {
    rt::begin_trace_section(process_text, WEP.USUARIO.clip());
    trace_line(std::string(process_text) + trace_date(rt::today()));
    trace_line("        El Usuario " + WEP.USUARIO.clip() + " De la Empresa " + GLO.EMPRESA.clip());
}

// The size passed in is the one measured after the heading. Any difference from it opens the
// trace, and a run with no trace path opens nothing.
void open_trace_if_grown(long size) {
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() != size && !rt::trace_path().empty()) {
        TOSK::O_ABRIRARCHIVO(0, rt::trace_path());
    }
}

// Only fills the key fields of the shared CPR buffer from GLO and reads nothing. The period dialog
// uses it alone to open its browse at the period; get_payroll_period_row adds the read.
void prime_payroll_period_row() {
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
    CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
    CPR.ANO = GLO.ANO.clip();
    CPR.MES = GLO.MES.clip();
    CPR.PERIODO = GLO.PRD.clip();
}

// Overwrites whatever row CPR held, found or not. On success the buffer holds the calendar row
// that add_period_from_calendar copies and from which fill_period_line takes the closing date.
bool get_payroll_period_row() {
    prime_payroll_period_row();
    return CPR.get(CPR.CPRLLAVE);
}

// Goes through all five lookups even after one has failed, so a single run reports everything that
// is missing. The rows found stay in their shared buffers for the posting that follows. The list
// may be null, and then the texts go to the trace only.
bool calendar_checks(std::vector<std::string>* lines) {
    bool ok = true;
    auto missing = [&](const std::string& text) {
        trace_line(text);
        if (lines) lines->push_back(text);
        ok = false;
    };
    NOM.clear();
    NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
    NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
    if (!NOM.get(NOM.NOMLLAVE)) {
        missing("Nomina no definida " + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + "Revise");
        // Drops the key values set for the search, so later code reading NOM does not take them
        // for a payroll's row. CPR gets the same treatment below.
        NOM.clear();
    }
    TNM.clear();
    TNM.TIPO_NOM = GLO.TIPO_NOM.clip();
    if (!TNM.get(TNM.TNMLLAVE)) {
        missing("Ciclo de Nomina no definido " + GLO.TIPO_NOM.str() + "Revise");
    }
    CNM.clear();
    CNM.CLASE_NOM = GLO.CLASE_NOM.clip();
    if (!CNM.get(CNM.CNMLLAVE)) {
        missing("Clase de Nomina no definido " + GLO.CLASE_NOM.str() + "Revise");
    }
    // The accounting calendar is searched with the accounting year and month in force (MOD), not
    // with the payroll period in GLO, which the last check covers.
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = TOSK::MOD.ANO_A.clip();
    CPC.MES = TOSK::MOD.MES_M.clip();
    if (!CPC.get(CPC.CPCLLAVE)) {
        missing("CALENDARIO contable NO UBICADO " + GLO.CIAUSR.clip() + " REVISE");
    }
    if (!get_payroll_period_row()) {
        missing("Periodo no definido " + GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " Revise");
        CPR.clear();
    }
    return ok;
}

// Returns a pointer into a static table, valid for the whole run, or null when no level has that
// name, so callers test it before use. The name matches in any case: "sucursal" finds the SUCURSAL
// row.
const StructureLevel* structure_level(std::string_view level) {
    // One level can have a different column name in each table: DEPTO is stored as DPTO, and
    // SUCURSAL is SUC_CIA in some tables and SUCURSAL in others. An empty name, as in
    // CONTRATOTRABAJO, means that table has no column for the level, and it must be tested before
    // a field is written by name.
    static const std::array<StructureLevel, 19> levels = {{
        {"AREA", "AREA", "AREA", "AREA", "AREA"},
        {"CCOSTO", "CCOSTO", "CCOSTO", "CCOSTO", "CCOSTO"},
        {"DEPTO", "DPTO", "DPTO", "DPTO", "DPTO"},
        {"GRUPO", "GRUPO", "GRUPO", "GRUPO", "GRUPO"},
        {"SUBGRUPO", "SUBGRUPO", "SUBGRUPO", "SUBGRUPO", "SUBGRUPO"},
        {"SECCION", "SECCION", "SECCION", "SECCION", "SECCION"},
        {"UBICACION", "UBICACION", "UBICACION", "UBICACION", "UBICACION"},
        {"NIVEL", "NIVEL", "NIVEL", "NIVEL", "NIVEL"},
        {"DIVISION", "DIVISION", "DIVISION", "DIVISION", "DIVISION"},
        {"SUBDIVISION", "SUBDIVISION", "SUBDIVISION", "SUBDIVISION", "SUBDIVISION"},
        {"PROYECTO", "PROYECTO", "PROYECTO", "PROYECTO", "PROYECTO"},
        {"OFICIO", "OFICIO", "OFICIO", "OFICIO", "OFICIO"},
        {"SUCURSAL", "SUC_CIA", "SUC_CIA", "SUCURSAL", "SUCURSAL"},
        {"TIPONOMINA", "TIPO_NOM", "TIPO_NOM", "TIPO_NOM", "TIPO_NOM"},
        {"CLASENOMINA", "CLASE_NOM", "CLASE_NOM", "CLASE_NOM", "CLASE_NOM"},
        {"RELACIONSINDICAL", "REL_SINDICAL", "REL_SINDICAL", "REL_SINDICAL", "REL_SINDICAL"},
        {"RELACIONLABORAL", "REL_LABORAL", "REL_LABORAL", "REL_LABORAL", "REL_LABORAL"},
        {"CLASEEMPLEADO", "CLASE_EMP", "CLASE_EMP", "CLASE_EMP", "CLASE_EMP"},
        {"CONTRATOTRABAJO", "TP_CONTR", "TP_CONTR", "", "TP_CONTR"},
    }};
    // The level's name compared where it lies when it is ASCII (the lines ask for it
    // several times each); any other text through the upper-casing.
    const std::string_view name = rt::clip_view(level);
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass as ASCII.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        const std::string wanted = rt::upper(name);
        for (const StructureLevel& l : levels) {
            if (wanted == l.level) return &l;
        }
        return nullptr;
    }
    for (const StructureLevel& l : levels) {
        const std::string_view upper_name(l.level);
        // Comparing the lengths first keeps the index below within both texts and stops a mere
        // beginning of a level's name from matching.
        if (upper_name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            const char c =
                name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
            same = c == upper_name[i];
        }
        if (same) return &l;
    }
    return nullptr;
}

// Built on the first call and shared by reference from then on; a caller that needs other values
// works on its own copy.
const std::vector<Parameter>& payroll_parameters() {
    static const std::vector<Parameter> all = {
        {"Rst:CCostoBlank", "Variable de Restricciones para CCosto en Blanco", "Alfanumerica", ""},
        {"Demla:ContOtrmnd", "Contabilizar otra moneda", "Alfanumerica", "N"},
        {"Cta:Integral", "Integral", "Alfanumerica", ""},
        {"Mcn:DescripCta", "Tomar la Descripcion de Ctas de PUC/TGE", "Alfanumerica", "PUC"},
        {"Demla:ContaEspecie", "Contabilizar en Nomina Conceptos en Especie /S/B", "Alfanumerica",
         ""},
        {"Demla:DebugMLQMCN", "Visualizar Contabilizacion Nomina General", "Numerica", "0"},
        {"Demla:DebugMLQxcta", "Visualizar WincContMLQ por cuenta tipo ", "Alfanumerica", ""},
        {"Demla:DebugMLQxCPT", "Visualizar demla:WicContMLQ para un concepto", "Alfanumerica", ""},
        {"Demla:DebugMLQSInt", "Visualizar demla:wicContMLQ para salario Integral ", "Numerica",
         "0"},
        {"Demla:DebugMLQXemp", "Visualizar Contabilizacion Nomina por Empleado", "Alfanumerica",
         ""},
        {"Demla:DebugStopMLQ", "Mostrar el stop del filtro para Restricciones", "Numerica", ""},
        {"Demla:CCOSTOEQV", "MANEJA CCOSTO EQUIVALENTE", "Alfanumerica", "N"},
        {"Demla:GenPrvDatMLQ", "Generar datos del MLQ Proceso de Contabilizavion Nomina ",
         "Alfanumerica", "N"},
        {"Demla:CntMLQNit", "Tomar Codigo del Servicio para SS", "Alfanumerica", ""},
        {"Tosk:GenDesNormal", "Generar Descripcion normal", "Alfanumerica", "N"},
        {"Tosk:MLQMCNRound", "Redondear Valor en MCN", "Alfanumerica", "S"},
        {"Tosk:MLQDistrbEBM", "Distribuir Embargos por Demandante", "Alfanumerica", "N"},
        {"Tosk:MLQBlancoEst", "Blanquear la estructura por CCU:IND_CCO", "Alfanumerica", "N"},
        {"Tosk:MLQDistrbDNOM", "Distribuir y grabar % DNOM", "Alfanumerica", "N"},
        {"TOSK:FTRANS", "FECHA DE TRANSACCION", "Alfanumerica", "P"},
        {"Tosk:MLQDistrbCPT", "Distribuir mLQ Por conceptos", "Alfanumerica", "N"},
        {"Tosk:MLQGrabNom", "Grabar nombre", "Alfanumerica", "N"},
        {"Tosk:MnjSalDiasDis", "Maneja saldo de dias en la distribución", "Alfanumerica", "S"},
        {"Liq:DistriDNOM_CPR", "Crear distribuir Nomina", "Alfanumerica", "N"},
        {"Tosk:ContDocto", "Contabilizar con documento de indentidad", "Alfanumerica", "N"},
        {"Tosk:UsaOtroCCEqu", "Usar otro codigo Equivalente", "Alfanumerica", "N"},
        {"Tosk:NativaMCH", "Nativa", "Numerica", ""},
        {"Tosk:GrabN_Cheque", "Grabar N_cheque MCN", "Alfanumerica", "N"},
        {"Autol:AplicaLey2381", "Aplica ley 2381", "Alfanumerica", "N"},
        {"Autol:PeriodoLey2381", "Periodo para la Ley 2381", "Alfanumerica", ""},
        {"Autol:topeLey2381", "Tabla de impuesto para la Ley 2381", "Alfanumerica", "2.3"},
    };
    return all;
}

// Needs a calendar row already read into CPR. The queue's buffer starts from an empty entry, so
// nothing of the entry handled before carries over into fields the calendar does not supply.
void add_period_from_calendar() {
    GLO.QCN.buffer = QcnEntry{};
    GLO.QCN.buffer.TIPO_NOM = CPR.TIPO_NOM.clip();
    GLO.QCN.buffer.CLASE_NOM = CPR.CLASE_NOM.clip();
    GLO.QCN.buffer.ANO = CPR.ANO.clip();
    GLO.QCN.buffer.MES = CPR.MES.clip();
    GLO.QCN.buffer.PERIODO = CPR.PERIODO.clip();
    GLO.QCN.buffer.ESTADO = CPR.ESTADO.clip();
    GLO.QCN.buffer.DESCRIPCION = CPR.DESCRIPCION.clip();
    GLO.QCN.buffer.F_INICIAL = CPR.F_INI;
    GLO.QCN.buffer.F_FINAL = CPR.F_FIN;
    data::add_posting_period();
}

// Returns false only when the query or the reading fails; a month without periods gives true and
// adds nothing.
bool register_month_periods(std::string_view year, std::string_view month) {
    rt::OpenedHere cpr(CPR), nom(NOM);
    const std::string sql = "Select * from CPR  WHERE CPR.ANO = " + FNSQLFMT(rt::clip(year)) +
                            " AND " + "CPR.MES = " + FNSQLFMT(rt::clip(month)) +
                            " ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO,"
                            "CPR.F_INI";
    // All rows are read before the first one is queued, so a reading that fails halfway leaves the
    // queue as it was.
    std::vector<rt::RecordSnapshot> rows;
    if (!CPR.send_sql(sql)) return false;
    while (CPR.next()) rows.push_back(CPR.snapshot());
    // The loop ends both at the last row and on an error, and only the error code tells them
    // apart. The end-of-rows code is then cleared so that it is not taken for a failure later.
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    for (const rt::RecordSnapshot& r : rows) {
        CPR.restore(r);
        NOM.clear();
        NOM.TIPO_NOM = CPR.TIPO_NOM.clip();
        NOM.CLASE_NOM = CPR.CLASE_NOM.clip();
        // A period whose payroll has no NOM row is left out, and the rest of the month goes on.
        if (!NOM.get(NOM.NOMLLAVE)) continue;
        add_period_from_calendar();
    }
    return true;
}

// The source picks where the name comes from: "TGE" the general table, cut to 60 characters, "PUC"
// the chart of accounts, and any other value returns the kept text unchanged. The "PUC" path also
// leaves the account's row in the PUC buffer, from which fill_period_line takes CNSPUC_GP.
std::string account_name(std::string_view source, std::string_view account,
                         const std::string& kept) {
    const std::string from = rt::upper(rt::clip(source));
    if (from == "TGE") {
        return rt::fit_at_most(rt::clip(VERTGE("Tge:CCT", rt::clip(account), "Tge:CCTDescripcion")),
                               60);
    }
    if (from != "PUC") return kept;
    PUC.clear();
    PUC.CUENTA = rt::clip(account);
    if (!PUC.get(PUC.PUCLLAVE)) {
        PUC.clear();
        // The text is returned in place of the name, so the missing account shows up where the
        // name would; no failure is counted here.
        return " Error cta PUC no encontrada";
    }
    return PUC.NOMCUENTA.clip();
}

namespace {

// A text that is "S" or "D" (any case, blanks around it apart): its upper-case letter, else 0.
char one_letter(std::string_view v) {
    // A single character other than s or d comes back as it is, and an empty or longer text gives
    // 0: "d" gives 'D', "x" gives 'x', "DB" gives 0. The callers compare the result only with 'S'
    // and 'D'.
    const std::string_view c = rt::clip_view(v);
    if (c.size() != 1) return 0;
    return c[0] == 's' ? 'S' : c[0] == 'd' ? 'D' : c[0];
}

}  // namespace

// Fills the shared MCN buffer and neither clears nor writes it. The employee, the account rule,
// the calendar period and the account must already be in EMP, CCU, CPR and PUC, and the period in
// GLO. place_line_structure has to come afterwards, because the copies below would overwrite the
// level field it sets.
void fill_period_line(double value, double hours, std::string_view side,
                      std::string_view rounding) {
    // The thread's buffers reached once: this runs per line, with some forty fields.
    McnTable& mcn = MCN;
    const EmpTable& emp = EMP;
    const GlobalContext& glo = GLO;
    const CcuTable& ccu = CCU;
    const char round = one_letter(rounding);
    mcn.VALOR = value;
    // A whole number of pesos (of at most fifteen digits, so its decimal form is exact) is
    // its own rounding to units and to cents: most lines are.
    const bool whole = value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value);
    // "S" rounds to units and "D" to cents, while any other setting keeps the value: 1234.567
    // becomes 1235, 1234.57 or stays 1234.567.
    if (round == 'S' && !whole) mcn.VALOR = rt::round_to(mcn.VALOR, 1);
    if (round == 'D' && !whole) mcn.VALOR = rt::round_to(mcn.VALOR, 0.01);
    mcn.HORAS = hours;
    // Only "D", in either case, makes a debit; everything else, blank included, becomes a credit.
    mcn.TIPO = one_letter(side) == 'D' ? "DB" : "CR";
    // The line is dated on the last day of the payroll period, written without a leading zero: the
    // 5th gives "5".
    mcn.DIA = std::to_string(rt::day_of(CPR.F_FIN));
    mcn.ANO_N = rt::clip_view(glo.ANO);
    mcn.MES_N = rt::clip_view(glo.MES);
    mcn.PERIODO_N = rt::clip_view(glo.PRD);
    mcn.COD_FISCAL = rt::clip_view(ccu.COD_FISCAL);
    mcn.CONCEPTO = rt::clip_view(ccu.CONCEPTO);
    mcn.TIPOTERCERO = rt::clip_view(ccu.TIPOTERCERO);
    if (ccu.IND_APLICA.blank()) {
        mcn.IND_APLICA = "1";
    } else {
        mcn.IND_APLICA = rt::clip_view(ccu.IND_APLICA);
    }
    mcn.EMPLEADO = rt::clip_view(emp.EMPLEADO);
    mcn.BANCO_G = rt::clip_view(emp.BANCO);
    mcn.SUCURSAL_G = rt::clip_view(emp.SUCURSAL);
    mcn.CTA_BCO_G = rt::clip_view(emp.CTA_BCO_G);
    // The employee's structure, field by field (no lookup by name: this runs per line).
    const auto copy = [](auto& line_field, const auto& employee_field) {
        line_field = rt::clip_view(employee_field);
    };
    copy(mcn.UBICACION, emp.UBICACION);
    copy(mcn.DPTO, emp.DPTO);
    copy(mcn.AREA, emp.AREA);
    copy(mcn.GRUPO, emp.GRUPO);
    copy(mcn.SUBGRUPO, emp.SUBGRUPO);
    copy(mcn.OFICIO, emp.OFICIO);
    copy(mcn.DIVISION, emp.DIVISION);
    copy(mcn.SUBDIVISION, emp.SUBDIVISION);
    copy(mcn.CLASE_EMP, emp.CLASE_EMP);
    copy(mcn.REL_LABORAL, emp.REL_LABORAL);
    copy(mcn.REL_SINDICAL, emp.REL_SINDICAL);
    copy(mcn.PROYECTO, emp.PROYECTO);
    copy(mcn.SECCION, emp.SECCION);
    copy(mcn.CDG_CCF, emp.CDG_CCF);
    copy(mcn.NIVEL, emp.NIVEL);
    // The employee has two branch fields: SUC_CIA goes to the line's SUCURSAL here, while SUCURSAL
    // went to SUCURSAL_G above. The cost centre is not set in this function.
    mcn.SUCURSAL = rt::clip_view(emp.SUC_CIA);
    mcn.TIPO_NOM = rt::clip_view(glo.TIPO_NOM);
    mcn.CLASE_NOM = rt::clip_view(glo.CLASE_NOM);
    mcn.TIPO_PPR = "N";
    mcn.IDSEDE = rt::clip_view(glo.IDSEDE);
    mcn.CNSPUC = rt::clip_view(PUC.CNSPUC_GP);
}

// The order of the steps matters. The centre goes into the level's field first because, for the
// CCOSTO level, that field is the one the equivalence lookups read; the rule's own indicator comes
// last and can replace what the earlier steps stored.
void place_line_structure(std::string_view centre, std::string_view other_equivalent,
                          std::string_view centre_equivalent, std::string_view blank_structure) {
    const StructureLevel* level = structure_level(CCU.ESTRUCTURA.clip());
    if (level && *level->line_field) MCN.set_field_text(level->line_field, rt::clip(centre));
    if (CCU.CCO_EQ != 0) {
        // The result says which buffer holds the answer: 1 means DTS, anything else DTX.
        const auto x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
        const bool other = rt::clip(other_equivalent) == "S";
        if (x == 1) {
            MCN.CCO_EQV = other ? DTS.SUBGRUPO_CONTABLE.clip() : DTS.CODIGO_EQV.clip();
        } else {
            MCN.CCO_EQV = other ? DTX.SUBGRUPO_CONTABLE.clip() : DTX.CODIGO_EQV.clip();
        }
    }
    if (rt::upper(rt::clip(centre_equivalent)) == "S") {
        // Looked up again because the block above runs only for rules with CCO_EQ set. The centre
        // is replaced after CCO_EQV was worked out, so that value still comes from the original
        // centre. An empty equivalent keeps the centre.
        const auto x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
        const std::string eqv = x == 1 ? DTS.CODIGO_EQV.clip() : DTX.CODIGO_EQV.clip();
        if (!eqv.empty()) MCN.CCOSTO = eqv;
    }
    // These two words are compared in their exact case. With blanking switched on, "Particular"
    // puts the rule's own centre in the level's field and "No" empties it.
    const std::string ind = CCU.IND_CCO.clip();
    if ((ind == "Particular" || ind == "No") && rt::upper(rt::clip(blank_structure)) == "S" &&
        level && *level->line_field) {
        MCN.set_field_text(level->line_field,
                           ind == "Particular" ? CCU.CCOSTO.clip() : std::string());
    }
}

void blank_period_globals() {
    GLO.TIPO_NOM = "";
    GLO.CLASE_NOM = "";
    GLO.ANO = "";
    GLO.MES = "";
    GLO.PRD = "";
}

// Makes one queued period the current one. payroll_period_rows, get_payroll_period_row and
// fill_period_line all read these globals, so they work on whichever period was set last. The
// entry's PERIODO is kept in GLO.PRD.
void set_period_globals(const QcnEntry& e) {
    GLO.TIPO_NOM = e.TIPO_NOM.clip();
    GLO.CLASE_NOM = e.CLASE_NOM.clip();
    GLO.ANO = e.ANO.clip();
    GLO.MES = e.MES.clip();
    GLO.PRD = e.PERIODO.clip();
}

// This is the key stored in the set that declined_periods returns, so look a period up there with
// this function and not with data::posting_period_key, which orders the queue.
std::string period_key(const QcnEntry& e) {
    return data::payroll_scope(e.TIPO_NOM.clip(), e.CLASE_NOM.clip(), e.ANO.clip(), e.MES.clip(),
                               e.PERIODO.clip());
}

// Asks about each period that already has a posting, and returns the keys of those the user
// refused to replace. The callback takes no argument, so the period is set in GLO before each
// call; the globals are blank on return.
std::set<std::string> declined_periods(const std::function<long()>& earlier) {
    std::set<std::string> declined;
    for (long i = 1; i <= GLO.QCN.records(); ++i) {
        GLO.QCN.get(i);
        const QcnEntry e = GLO.QCN.buffer;
        set_period_globals(e);
        std::vector<std::string> notes;
        if (earlier() > 0 && !replacing_agreed(true, notes)) declined.insert(period_key(e));
    }
    blank_period_globals();
    return declined;
}

// Posts the queue in its current order and leaves one result per period attempted. Periods after a
// stop get no result and keep their description in the queue.
void post_queued_periods(std::vector<DEMLA::PostedPeriod>& periods,
                         const std::function<bool(const QcnEntry&, DEMLA::PostedPeriod&)>& post,
                         const std::function<bool()>& stop) {
    for (long i = 1; i <= GLO.QCN.records(); ++i) {
        // The stop callback may be empty, and calling an empty std::function throws, hence the
        // first test. It is asked only between periods, so a period already begun is finished.
        if (stop && stop()) break;
        GLO.QCN.get(i);
        const QcnEntry e = GLO.QCN.buffer;
        set_period_globals(e);
        periods.push_back({e.TIPO_NOM.clip(),
                           e.CLASE_NOM.clip(),
                           e.ANO.clip(),
                           e.MES.clip(),
                           e.PERIODO.clip(),
                           "",
                           0,
                           0,
                           0,
                           {},
                           {}});
        // The result is added before posting, so a period that fails is listed too. The reference
        // holds only as long as nothing else is added to the list, which the callback must
        // respect.
        DEMLA::PostedPeriod& period = periods.back();
        // The failure count covers the whole run, so the period's share is the difference: 3
        // before and 5 after gives 2.
        const long failures_before = rt::failure_count();
        const bool posted = post(e, period);
        period.status = posted ? "OK Procesado" : "No Procesado";
        period.failures = rt::failure_count() - failures_before;
        // The queue's buffer is shared and the posting may have moved it, so the entry is read
        // again before its status is stored; otherwise the status could land on another period.
        GLO.QCN.get(i);
        GLO.QCN.buffer.DESCRIPCION = period.status;
        GLO.QCN.put();
        if (rt::storage_failed()) break;
    }
}

// Finds the other employee record that this one points to. On false both outputs keep their former
// values. The current employee is put back in EMP before returning, because the line being built
// still reads from it.
bool origin_employee(std::string& code, std::string& document) {
    if (EMP.IDEMPLEADOOR.blank()) return false;
    const rt::RecordSnapshot employee = EMP.snapshot();
    const std::string other = EMP.IDEMPLEADOOR.clip();
    EMP.clear();
    EMP.EMPLEADO = other;
    const bool found = EMP.get(EMP.EMPLLAVE);
    // Copied out now, since the restore below overwrites the buffer.
    const std::string read = EMP.DOCTO_IDENT.clip();
    EMP.restore(employee);
    if (!found) return false;
    code = other;
    document = read;
    return true;
}

// The employee's own code and document apply unless a record of origin is named and found.
void employee_third_party(std::string& id, std::string& nit) {
    id = EMP.EMPLEADO.clip();
    nit = EMP.DOCTO_IDENT.clip();
    std::string other, document;
    if (origin_employee(other, document)) {
        id = other;
        nit = document;
    }
}

// Gives five conditions joined by AND, without the WHERE word, so the caller can append more. The
// values come from GLO at the moment of the call, and the table name goes into the text as given.
std::string payroll_period_rows(std::string_view table) {
    const std::string t(table);
    return t + ".TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND  " + t +
           ".CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND  " + t +
           ".ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND  " + t +
           ".MES = " + FNSQLFMT(GLO.MES.clip()) + " AND  " + t +
           ".PERIODO = " + FNSQLFMT(GLO.PRD.clip());
}

// Only obtains the answer and deletes nothing. With ask false it agrees without a question; a
// refusal is shown to the user and added to the notes.
bool replacing_agreed(bool ask, std::vector<std::string>& notes) {
    if (!ask) return true;
    if (rt::go_on("Borra Contabilización - Continua?", "Contabilización Existe", rt::Icon::Question,
                  rt::Buttons::OkNo)) {
        return true;
    }
    rt::notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
               rt::Icon::Exclamation);
    notes.push_back("La contabilización ya existe y no se borró");
    return false;
}

// In another currency the value is divided by the rate: 400000 at 4000 gives 100. Without another
// currency TASA carries the share instead. A rate or share that is not above zero writes nothing,
// so the fields keep what they held.
void set_line_currency(double value, bool other, double rate, const std::string& currency,
                       double share) {
    if (other && rate > 0) {
        MCN.VLROTRAMND = value / rate;
        MCN.MONEDA = currency;
        MCN.TASA = rate;
    } else if (!other && share > 0) {
        MCN.TASA = share;
    }
}

// Both outputs are emptied first, so an unknown level leaves them empty and not with the values of
// the rule before.
void rule_level_fields(const rt::Table& movement, std::string& employee_field,
                       std::string& movement_field) {
    employee_field.clear();
    movement_field.clear();
    if (const StructureLevel* l = structure_level(CCU.ESTRUCTURA.clip())) {
        employee_field = rt::clip(EMP.field_text(l->employee_field));
        movement_field = rt::clip(movement.field_text(l->movement_field));
    }
}

// Picks among the values rule_level_fields supplied and the rule's own centre. An indicator that
// is none of the four words leaves the centre as the caller passed it.
void apply_rule_centre(std::string& centre, bool any_case, const std::string& employee_field,
                       const std::string& movement_field) {
    const std::string ind = any_case ? rt::upper(CCU.IND_CCO.clip()) : CCU.IND_CCO.clip();
    auto is = [&](std::string_view name) { return ind == (any_case ? rt::upper(name) : name); };
    if (is("No")) {
        centre.clear();
    } else if (is("Empleado")) {
        centre = employee_field;
    } else if (is("Movimiento")) {
        centre = movement_field;
    } else if (is("Particular")) {
        centre = CCU.CCOSTO.clip();
    }
}

// A claimant outranks the rule's kind and is stored as given, skipping the adjustments at the end.
// Kind "N" looks up nothing, but what the line already holds still passes through those
// adjustments.
void set_line_third_party(const ThirdPartyRule& rule) {
    if (!rule.claimant.empty()) {
        MCN.IDTERCERO = rt::clip(rule.claimant);
        MCN.NIT = rt::clip(rule.claimant);
        return;
    }
    if (rule.kind == "N") {
    } else if (rule.kind == "E") {
        std::string id, nit;
        employee_third_party(id, nit);
        MCN.IDTERCERO = id;
        MCN.NIT = nit;
    } else {
        // A percent sign in the result marks an entity that was not found. It counts as a failure
        // only when the rule asks for that; otherwise the text is stored as it came.
        const std::string found = rt::clip(O_BUSCARTERCERO(CCU.NIT.clip(), rule.entity_source));
        if (rule.unfound_fails && found.find('%') != std::string::npos) {
            // No entity found: the line keeps no third party, and the run says so.
            rt::count_failure();
        } else {
            MCN.IDTERCERO = found;
            MCN.NIT = found;
        }
    }
    if (rule.identity_is_nit) MCN.IDTERCERO = MCN.NIT.clip();
    const std::string id = rt::clip(MCN.IDTERCERO.str());
    // Cuts the identifier at the first "CHO" in any case: "900123cho1" becomes "900123". The NIT
    // is cut separately below.
    if (auto at = rt::upper(id).find("CHO"); at != std::string::npos)
        MCN.IDTERCERO = id.substr(0, at);
    const std::string nit = rt::clip(MCN.NIT.str());
    if (auto at = rt::upper(nit).find("CHO"); at != std::string::npos)
        MCN.NIT = rule.upper_nit ? rt::upper(nit).substr(0, at) : nit.substr(0, at);
}

// On the web host only the checks and the run take place; the heading and the opening of the trace
// belong to the desktop. Failed checks end the request before the trace would be opened.
void run_posting_request(std::string_view process_text, const std::function<bool()>& checks,
                         const std::function<void()>& run) {
    const bool web = is_web_host();
    if (!web) clear_trace_and_head(process_text);
    const long size = rt::trace_file_size();
    if (!checks()) return;
    run();
    if (web) return;
    open_trace_if_grown(size);
}

// Returns the first reason to refuse, or an empty text to go ahead. Only an accepted request sorts
// the queue, which sets the order in which post_queued_periods walks it.
std::string request_refusal(std::string_view voucher_refusal, bool other_currency, double rate,
                            std::string_view currency) {
    if (TOSK::MOD.ANO_A.blank()) return " Año de contabilizacion no existe";
    if (TOSK::MOD.MES_M.blank()) return " Mes de contabilizacion no existe";
    if (!voucher_refusal.empty()) return std::string(voucher_refusal);
    if (other_currency) {
        if (rate == 0) return " Indico otra Moneda de Indicar la Tasa de Cambio";
        if (currency.empty()) return " Indico otra Moneda de la moneda Origen";
    }
    GLO.QCN.sort([](const QcnEntry& a, const QcnEntry& b) {
        return data::posting_period_key(a) < data::posting_period_key(b);
    });
    return {};
}

// True means the rows were read to the end, even if there were none; on false the list may be
// partial. The statement is handed back for the caller's error text. The end-of-rows code is not
// cleared here, so judge the outcome by the return value.
bool garnishment_claimants(std::string_view employee, std::string_view concept_code,
                           std::string_view garnishment,
                           std::vector<std::pair<std::string, double>>& claimants,
                           std::string& statement) {
    claimants.clear();
    statement = "SELECT * FROM EBM  WHERE  " + posting::payroll_period_rows("EBM") + " AND " +
                " EBM.EMPLEADO = " + FNSQLFMT(rt::clip(employee)) + " AND " +
                " EBM.CONCEPTO = " + FNSQLFMT(rt::clip(concept_code)) + " AND " +
                " EBM.EMBARGO = " + FNSQLFMT(rt::clip(garnishment));
    rt::OpenedHere ebm(EBM);
    if (!EBM.send_sql(statement)) return false;
    while (EBM.next()) claimants.emplace_back(EBM.IDDEMANDANTE.clip(), EBM.VALOR);
    return rt::error_code() == rt::kNoRecordAvailable;
}

// Each of these names is also among the columns load_template_shares reads, so it can serve as a
// key into a share's structure.
const std::array<const char*, 17> kShareFields = {
    "GRUPO",    "SUBGRUPO",    "AREA",     "OFICIO",   "DPTO",    "CCOSTO",
    "CDG_CCF",  "UBICACION",   "NIVEL",    "SECCION",  "SUC_CIA", "CLASE_EMP",
    "DIVISION", "SUBDIVISION", "PROYECTO", "PRODUCTO", "TP_CONTR"};

// "S" and "PROYECTO" match templates by year, month and period, "M" by year and month. Any other
// mode succeeds with no shares and an empty statement.
bool load_template_shares(std::string_view by, std::vector<TemplateShare>& shares,
                          std::string& statement) {
    shares.clear();
    statement.clear();
    const std::string mode = rt::upper(rt::clip(by));
    const bool by_period = mode == "S" || mode == "PROYECTO";
    if (!by_period && mode != "M") return true;
    // The order here fixes the positions read back below: four columns come before these 26, so
    // they take indexes 4 to 29 and the count lands on 30. Adding a name means moving that last
    // index too.
    static const char* const kColumns[] = {
        "SIGNO",       "MNJAGRUPACION", "AGRUPACIONSUMA", "AGRUPACIONDIST", "TIPO_NOM", "CLASE_NOM",
        "REL_LABORAL", "REL_SINDICAL",  "GRUPO",          "SUBGRUPO",       "AREA",     "OFICIO",
        "DPTO",        "CCOSTO",        "CDG_CCF",        "UBICACION",      "NIVEL",    "SECCION",
        "SUC_CIA",     "CLASE_EMP",     "DIVISION",       "SUBDIVISION",    "PROYECTO", "PRODUCTO",
        "TP_CONTR",    "CDGCIA"};
    std::string sql = "SELECT DNOM.CNSDNOM, DNOM.CODIGO, DNOX.CODIGODIST, DNOX.PORCENTAJE";
    for (const char* f : kColumns) sql += std::string(", DNOX.") + f;
    // The template's period joined as text on every engine; a join of clipped texts has no
    // collation that ignores trailing blanks, so blank is the empty literal.
    const std::string cat = data::concat_operator();
    const std::string period = "DNOM.ANO " + cat + " DNOM.MES " + cat + " DNOM.PERIODO";
    const std::string month = "DNOM.ANO " + cat + " DNOM.MES";
    const std::string blank = data::quoted_text("");
    const std::string own = by_period ? period : month;
    // Built in the same order as the joined columns, so the texts compare directly: 2024, 03 and
    // 01 give "20240301" by period and "202403" by month. Templates with no period apply in both
    // modes.
    const std::string wanted = by_period ? GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip()
                                         : GLO.ANO.clip() + GLO.MES.clip();
    sql +=
        ", (SELECT COUNT(*) FROM DNOX D WHERE D.CNSDNOM = DNOX.CNSDNOM) AS NRO FROM     "
        "DNOM,DNOX WHERE    DNOM.CNSDNOM = DNOX.CNSDNOM AND  DNOM.TIPO IN (" +
        FNSQLFMT("MultipleEstEmp") + ") AND (" + period + " = " + blank + " OR " + period +
        " IS NULL OR (" + own + " > " + blank + " AND " + own + " = " + FNSQLFMT(wanted) +
        ")) ORDER BY DNOM.CNSDNOM";
    statement = sql;
    if (!WQBS.send_sql(sql)) return false;
    // The query's columns are named by position from C1, so index 0 reads C1 and index 30 reads
    // C31.
    auto column = [](std::size_t i) {
        return rt::clip(WQBS.field_text("C" + std::to_string(i + 1)));
    };
    while (WQBS.next()) {
        TemplateShare s;
        s.CNSDNOM = column(0);
        s.EMPLEADO = column(1);
        s.CODIGODIST = column(2);
        s.PORCENTAJE = rt::to_number(column(3));
        for (std::size_t i = 0; i < std::size(kColumns); ++i)
            s.structure[kColumns[i]] = column(4 + i);
        s.NRO = static_cast<long>(rt::to_number(column(30)));
        shares.push_back(std::move(s));
    }
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}

double share_amount(double whole, double percentage, bool last, double& missing) {
    if (last) return missing;
    const double amount = rt::round_to(whole * percentage / 100, 1);
    missing -= amount;
    return amount;
}

// Any code other than no error counts as a failure, the end of rows included, so that one must be
// cleared before asking. The web host traces the error and counts it; the desktop stops with the
// prefixed text.
bool statement_failed(std::string_view prefix, std::string_view statement) {
    if (rt::error_code() == rt::kNoError) return false;
    const std::string text = std::string(prefix) + rt::error_text() + " " + rt::driver_message() +
                             " " + rt::clip(statement);
    if (is_web_host()) {
        trace_line(" error " + rt::error_text() + " " + rt::driver_message() + " " +
                   rt::clip(statement));
        rt::count_failure();
    } else {
        rt::stop(text);
    }
    return true;
}

void distribute_written_vouchers(const std::vector<std::string>& vouchers, std::uint8_t debug) {
    std::string list;
    for (const std::string& v : vouchers) {
        const std::string item = (list.empty() ? "" : ",") + FNSQLFMT(rt::clip(v));
        // The limit of 255 characters includes the separating comma, and the list is cut between
        // vouchers, never inside one.
        if (list.size() + item.size() > 255) break;
        list += item;
    }
    // Without vouchers there is nothing to distribute, and the distribution is not called with an
    // empty list.
    if (rt::clip(list).empty()) return;
    TOSKA::DISTRIBMCN(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(), TOSKA::voucher_codes(list),
                      debug);
}

}  // namespace posting
