// The cheque and transfer posting: each payment of the chosen payroll periods becomes a
// credit on the ledger account of the bank account that paid it and a debit on the window's
// account, and, where the installation wants it, a bank movement. The earlier posting of the
// same periods and vouchers is replaced, all or nothing.
#include "legal/payments/contchq.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/bcu.h"
#include "data/tables/cbt.h"
#include "data/tables/cco.h"
#include "data/tables/chq.h"
#include "data/tables/chqt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/ipf.h"
#include "data/tables/ipfr.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/tables/vbc.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/classification/classification.h"
#include "legal/posting/kernel.h"
#include "legal/posting/spooled_rows.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/run_cancel.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Turns payment rows of CHQ and CHQT into ledger lines in MCN and, by mode, into bank movements in
// MBC and MBCD. PaymentWindow reads the parameters and validates entries; its accept takes the
// locks, opens the tables and hands over to a ChqRun. ChqRun::process counts and deletes the
// earlier lines, runs the cheque and transfer passes, and builds the movements from the groups
// that accumulate gathered. The steps share the table buffers, the period globals and the fields
// of the line being built, so their order matters.
constexpr const char* kReference = "Cheques";
// Written to a movement's OBSERVACION by create_header and searched with LIKE by delete_movements.
// If the text changes, movements made under the old text are no longer found and stay beside the
// new ones.
constexpr const char* kObservation = "CREADO EN TOSKWCCONTCHQ";
// Tries at a header's key. With the 15 ms pause after each duplicate, ten refusals take about 150
// ms before the group is given up.
constexpr int kHeaderAttempts = 10;

// The outcome of the latest run. PaymentWindow::accept resets it, the run fills it as it goes, and
// last_payment_posting hands it out.
PaymentPosting g_last_contchq;
const rt::KeptPerRun kept_last_contchq(g_last_contchq);

// One configuration value as LEERVSV takes it; warn goes in as 1 or 0.
struct Parameter {
    const char* key;
    const char* description;
    const char* type;
    const char* def;
    bool warn;
};
// PaymentWindow::open reads these into its map under the same keys. A key asked for through param
// but not listed here comes back empty without a complaint, so a new parameter needs a row here
// first.
const Parameter kParameters[] = {
    {"Mcn:DescripCta", "Tomar la Descripcion de Ctas de PUC/TGE", "Alfanumerica", "PUC", false},
    {"Demla:WicContCHQ", "Visualizar proceso de Contabilizacion de Cheques", "Numerica", "", false},
    // The standard configuration's voucher; a database made before it takes the same one at
    // its first reading.
    {"Cmpbte:Chq", "Comprobante de los cheques y transferencias", "Alfanumerica", "EGR", true},
    {"Demla:WicContCHQCtaDBN", "Cuenta debito para Contabilizacion ", "Alnumerica", "", false},
    {"Demla:ContCHQT", "Contabilizacion de Transferencias", "Alfanumerica", "N", false},
    {"Tosk:CHQMCNRound", "Para CHQ Redondear Valor en MCN", "Alfanumerica", "S", false},
    {"Tosk:NativaMCH", "Nativa", "Numerica", "", false},
    {"Ruxo:TpNativa", "Tipo de Nativa - B Genera Mbc ", "Alfanumerica", "", false},
    {"Demla:WicContCHQeST", "Pasa estrucutura del CHQ/CHQT ", "Alfanumerica", "S", false},
    {"Cmpbte:ChqT", "Comprobante PARA Transferencias", "Alfanumerica", "", false},
    {"Tosk:ChqTercero", "Tercero para cuenta DB del CHQ/CHQT ", "Alfanumerica", "S", false},
    {"Tosk:ChqIndiceDts", "Indice para buscar el tercero del CHQ/CHQT ", "Alfanumerica", "Ccosto",
     false},
    {"Tosk:CHQPorFecha", "Contabilizar por Fecha de Aplicacion", "Alfanumerica", "N", false},
};

// Lets a setting typed in lower case or with trailing blanks match the capital letters the code
// compares with.
std::string up_contchq(const std::string& s) {
    return rt::upper(rt::clip(s));
}
// Two digits with a leading zero, so 7 gives 07, the form the movement's month and day are both
// stored and searched in.
std::string two(long n) {
    return rt::format_number(static_cast<double>(n), "@N02");
}
std::string digits(long n, const char* picture) {
    return rt::format_number(static_cast<double>(n), picture);
}

// A bank-movement group: the payments of one paying account and kind (and cost centre or
// employee by the mode).
struct Group {
    std::string BANCO_G, SUCURSAL_G, CTA_BCO_G;
    // 1 for cheques and 0 for transfers; it is also a character of the key, so the two kinds never
    // share a group.
    std::uint8_t CHQ = 0;
    std::string CCOSTO, EMPLEADO;
    double VALOR = 0;
    std::string UBICACION, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCURSAL, PROYECTO,
        NIVEL;
    std::string N_CHEQUE, COMPROBANTE, TABLACNS;
    rt::Date FTRANS{};
    // Fixed widths keep neighbouring fields apart: bank 1 with branch 23 and bank 12 with branch 3
    // would read the same if simply joined, but differ once padded.
    std::string key() const {
        return rt::fit_fixed(BANCO_G, 4) + rt::fit_fixed(SUCURSAL_G, 20) +
               rt::fit_fixed(CTA_BCO_G, 20) + static_cast<char>('0' + CHQ) +
               rt::fit_fixed(CCOSTO, 20) + rt::fit_fixed(EMPLEADO, 20);
    }
};

// The structure a bank-movement header or line is given.
struct Pcto {
    std::string UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION,
        SUCURSAL, PROYECTO, NIVEL;
};

// One run of the posting, from "Aceptar" to its end.
struct ChqRun {
    PaymentWindow& w;
    bool debug = false;
    bool failed = false;   // a statement failed: the run is undone
    rt::RunCancel cancel;  // the person's Cancel from the window: the run is undone
    std::vector<QcnEntry> periods;
    // The classification's ranges as a condition on MCN, empty when the run is not classified. It
    // narrows the earlier lines that are counted and deleted to the ones this run would replace.
    std::string FILTRADOMCN;
    // The run's key, copied to the groups; create_header stores it on the movement in mode A and a
    // blank in the other modes.
    std::string TABLACNS;
    // Filled while the passes of all the periods run and read once by build_movements, so a
    // movement may gather payments of several periods.
    std::vector<Group> QCHQ;
    Pcto PCTO;
    // write_detail hangs its lines on this key, so the details of a header have to be written
    // before the next header is created.
    std::string last_header;  // the key of the last header created, blank when none
    // The closing date of the accounting month, from its CPC row. It gives the ledger lines their
    // day and, unless posting is by date, the movements their year, month and day.
    rt::Date cpc_end{};

    // The line being built.
    std::string kind;  // "C" cheque, "T" transfer
    std::uint8_t cheque_flag = 1;
    // Set by a pass for each payment. The posting then overwrites account and side, and in mode A
    // third as well, for the debit line, so a pass must set account and third anew for every
    // payment.
    std::string account, side, third, currency, N_CHEQUE;
    double value = 0;
    rt::Date date{};
    // Lines added for the payment in hand; accumulate does nothing while it is zero.
    long lines_of_payment = 0;

    explicit ChqRun(PaymentWindow& window) : w(window) {}
    // The trace hook set by hold_payment captures this object, so it has to be taken away before
    // the object goes; otherwise the next trace line would call into a destroyed run.
    ~ChqRun() { drop_held(); }
    // A copy would share neither the hook nor the held lines correctly, since the hook points at
    // one particular run.
    ChqRun(const ChqRun&) = delete;
    ChqRun& operator=(const ChqRun&) = delete;

    std::string p(const char* k) const { return w.param(k); }
    void dbg(const std::string& text) {
        if (debug) trace_line(text);
    }
    std::string mode() const { return up_contchq(p("Ruxo:TpNativa")); }
    // Both settings must agree: a non-zero Tosk:NativaMCH and a mode of B, C, E or A. With 1 and c
    // the movement is made; with 0 and C, or 1 and X, it is not.
    bool bank_movement() const {
        const std::string m = mode();
        return rt::to_number(p("Tosk:NativaMCH")) != 0 &&
               (m == "B" || m == "C" || m == "E" || m == "A");
    }
    // Posting by date takes the accounting month out of the search for earlier lines and dates a
    // movement by its payment instead of the month's end.
    bool by_date() const { return up_contchq(p("Tosk:CHQPorFecha")) == "S"; }
    // The parameter's default N, and an empty value, leave the transfers out; any other text lets
    // them in. The transfers-only window posts them whatever the parameter says.
    bool transfers_posted() const {
        if (w.transfers_only) return true;
        const std::string t = up_contchq(p("Demla:ContCHQT"));
        return !t.empty() && t != "N";
    }

    // A failed statement stops the process with its texts.
    void stop_with(const std::string& text) {
        // The failure and its text are recorded before rt::stop is called, so they are kept even
        // if control does not come back here.
        failed = true;
        g_last_contchq.notices.push_back(text);
        rt::stop(text);
    }
    // Asked after each payment and each stage. True means that the run must end in rolled_back, so
    // callers return at once without adding anything more.
    bool storage_or_failed() const { return failed || rt::storage_failed() || cancel.cancelled(); }

    // The period of the run into the period globals.
    static void take_period(const QcnEntry& e) {
        GLO.TIPO_NOM = e.TIPO_NOM.clip();
        GLO.CLASE_NOM = e.CLASE_NOM.clip();
        GLO.ANO = e.ANO.clip();
        GLO.MES = e.MES.clip();
        GLO.PRD = e.PERIODO.clip();
    }

    // The periods are copied because take_period changes the globals while the run walks the list.
    // Without the several-payrolls mode the list has one entry, taken from the globals themselves.
    void gather_periods() {
        periods.clear();
        if (TOSK::MOD.SLCMULTNOM) {
            for (const QcnEntry& e : GLO.QCN.entries()) periods.push_back(e);
        } else {
            QcnEntry e;
            e.TIPO_NOM = GLO.TIPO_NOM.clip();
            e.CLASE_NOM = GLO.CLASE_NOM.clip();
            e.ANO = GLO.ANO.clip();
            e.MES = GLO.MES.clip();
            e.PERIODO = GLO.PRD.clip();
            periods.push_back(e);
        }
    }

    // The classification of the movement, from the ranges the classification left.
    void build_mcn_filter() {
        std::string filter;
        for (const QclEntry& e : GLO.QCL.entries()) {
            // An entry with no positive CNS adds no condition. One on CCOSTO from 10 to 20 adds a
            // lower and an upper bound on MCN.CCOSTO, joined to the entries before it with AND.
            if (e.CNS <= 0) continue;
            std::string column = "MCN." + OCHGCAMPO(e.CAMPO.clip(), ":", ".");
            if (rt::upper(e.CLASIFICA.clip()) == "NOMINA") column = "MCN.TIPO_NOM,MCN.CLASE_NOM";
            column = rt::upper(column);
            if (!filter.empty()) filter += " AND ";
            filter += column + " >= " + FNSQLFMT(e.DESDE.clip()) + " AND " + column +
                      " <= " + FNSQLFMT(e.HASTA.clip());
        }
        // ODRIVERPEGAR takes no argument and its result is read back from GLO.FILTRADO, so the
        // payments' own filter is set aside, the ledger filter goes through the global, and the
        // first is then put back and passed through again.
        const std::string kept = GLO.FILTRADO.clip();
        GLO.FILTRADO = filter;
        ODRIVERPEGAR();
        FILTRADOMCN = GLO.FILTRADO.clip();
        GLO.FILTRADO = kept;
        ODRIVERPEGAR();
    }

    // The lines of an earlier posting of the period in the period globals. The transfers-only
    // form finds only transfer lines, so the cheque lines stay.
    std::string earlier_condition() const {
        std::string sql;
        if (w.transfers_only) {
            // Transfer lines are written with a blank cheque number, and that blank is what tells
            // them from cheque lines when both kinds share one voucher.
            sql = " (MCN.COMPROBANTE = " + FNSQLFMT(w.transfer_voucher) +
                  " AND MCN.N_CHEQUE = " + FNSQLFMT("") + ")";
        } else {
            sql = " (MCN.COMPROBANTE = " + FNSQLFMT(w.voucher) + " OR " +
                  " MCN.COMPROBANTE = " + FNSQLFMT(w.transfer_voucher) + ")";
        }
        sql += " And MCN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
               " AND MCN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
               " AND MCN.ANO_N = " + FNSQLFMT(GLO.ANO.clip()) +
               " AND MCN.MES_N = " + FNSQLFMT(GLO.MES.clip()) +
               " AND MCN.PERIODO_N = " + FNSQLFMT(GLO.PRD.clip());
        if (!by_date()) {
            sql += " AND MCN.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) +
                   " AND MCN.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip());
        }
        // build_line stamps the same constant on each line. This keeps lines that other processes
        // wrote under the same voucher out of the count and the deletion.
        sql += " AND MCN.DOCTO_REF = " + FNSQLFMT(kReference);
        if (!FILTRADOMCN.empty()) sql += " AND " + FILTRADOMCN;
        return sql;
    }

    // The lines of the earlier posting of the period; -1 when the statement failed.
    long earlier_lines() {
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + earlier_condition();
        dbg(" VERIFICA MCN " + sql);
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            stop_with(rt::error_text() + " MCN " + rt::driver_message());
            return -1;
        }
        const long n = static_cast<long>(rt::to_number(WDUM.C1.clip()));
        rt::clear_error();
        return n;
    }

    // The bank movements an earlier run made for the period in the period globals.
    bool delete_movements() {
        if (!bank_movement()) return true;
        std::string sql =
            "SELECT * FROM MBC  WHERE  MBC.COMPANIA  = " + FNSQLFMT(GLO.CIAUSR.clip());
        // These are the same date parts create_header writes when posting is not by date, with the
        // month and day in two digits. The two places have to change together.
        if (!by_date()) {
            sql += " AND  MBC.ANO  = " + FNSQLFMT(std::to_string(rt::year_of(cpc_end))) +
                   " AND  MBC.MES  = " + FNSQLFMT(two(rt::month_of(cpc_end))) +
                   " AND  MBC.DIA  = " + FNSQLFMT(two(rt::day_of(cpc_end)));
        }
        sql += " AND  MBC.REFERENCIA1  = " + FNSQLFMT(reference1()) +
               " AND  MBC.OBSERVACION   LIKE " + FNSQLFMT(std::string("%") + kObservation + "%");
        // The keys are gathered before anything is deleted, because MBC serves both the reading
        // and the deleting statement and a new statement must not cut the reading short.
        std::vector<std::string> keys;
        if (!MBC.send_sql(sql)) {
            stop_with(rt::error_text() + " " + rt::driver_message() + " " + sql);
            return false;
        }
        while (MBC.next()) keys.push_back(MBC.CNSMBC.clip());
        if (rt::storage_failed()) return false;
        rt::clear_error();
        for (const std::string& k : keys) {
            // The lines go before their header, so no line is left pointing at a header that is
            // gone.
            const std::string lines = "DELETE FROM MBCD  WHERE  MBCD.CNSMBC  = " + FNSQLFMT(k);
            const std::string header = "DELETE FROM MBC  WHERE  MBC.CNSMBC  = " + FNSQLFMT(k);
            if (!MBCD.send_sql(lines)) {
                stop_with(rt::error_text() + " " + rt::driver_message() + " " + lines);
                return false;
            }
            if (!MBC.send_sql(header)) {
                stop_with(rt::error_text() + " " + rt::driver_message() + " " + header);
                return false;
            }
            ++g_last_contchq.movements_deleted;
        }
        return true;
    }

    // The period's five texts joined without separators: 01, 02, 2024, 05 and 1 give 01022024051.
    // create_header stores it and delete_movements looks for it, and both read the globals, so a
    // movement carries the period that was in hand when it was built.
    static std::string reference1() {
        return GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + GLO.ANO.clip() + GLO.MES.clip() +
               GLO.PRD.clip();
    }

    // Reads the period globals, so in a run of several periods it carries the one taken last. The
    // text is cut at 40 characters, which may drop the end of long vouchers.
    void build_movement_key() {
        TABLACNS =
            rt::fit_fixed("MCN" + TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() + GLO.ANO.clip() +
                              GLO.MES.clip() + GLO.PRD.clip() + rt::upper(GLO.TIPO_NOM.clip()) +
                              rt::upper(GLO.CLASE_NOM.clip()) + rt::clip(w.voucher) +
                              rt::clip(w.transfer_voucher),
                          40);
        TABLACNS = rt::clip(TABLACNS);
    }

    // ---- The accounting lines.

    // The structure stored in the payment row replaces the employee's, in memory only.
    void structure_copy(bool cheque) {
        if (up_contchq(p("Demla:WicContCHQeST")) != "S") return;
        if (cheque) {
            EMP.TIPO_NOM = CHQ.TIPO_NOM.clip();
            EMP.CLASE_NOM = CHQ.CLASE_NOM.clip();
            EMP.BANCO = CHQ.BANCO.clip();
            EMP.SUCURSAL = CHQ.SUCURSAL.clip();
            EMP.CTA_BCO = CHQ.CTA_BCO.clip();
            EMP.SUC_CIA = CHQ.SUC_CIA.clip();
            EMP.CCOSTO = CHQ.CCOSTO.clip();
            EMP.UBICACION = CHQ.UBICACION.clip();
            EMP.DPTO = CHQ.DPTO.clip();
            EMP.AREA = CHQ.AREA.clip();
            EMP.GRUPO = CHQ.GRUPO.clip();
            EMP.SUBGRUPO = CHQ.SUBGRUPO.clip();
            EMP.OFICIO = CHQ.OFICIO.clip();
            EMP.DIVISION = CHQ.DIVISION.clip();
            EMP.SUBDIVISION = CHQ.SUBDIVISION.clip();
            EMP.CLASE_EMP = CHQ.CLASE_EMP.clip();
            EMP.REL_LABORAL = CHQ.REL_LABORAL.clip();
            EMP.REL_SINDICAL = CHQ.REL_SINDICAL.clip();
            EMP.PROYECTO = CHQ.PROYECTO.clip();
            EMP.SECCION = CHQ.SECCION.clip();
            EMP.CDG_CCF = CHQ.CDG_CCF.clip();
            EMP.NIVEL = CHQ.NIVEL.clip();
        } else {
            EMP.TIPO_NOM = CHQT.TIPO_NOM.clip();
            EMP.CLASE_NOM = CHQT.CLASE_NOM.clip();
            // The transfer row names its bank fields with a _G ending, while the cheque row does
            // not.
            EMP.BANCO = CHQT.BANCO_G.clip();
            EMP.SUCURSAL = CHQT.SUCURSAL_G.clip();
            EMP.CTA_BCO = CHQT.CTA_BCO_G.clip();
            EMP.SUC_CIA = CHQT.SUC_CIA.clip();
            EMP.CCOSTO = CHQT.CCOSTO.clip();
            EMP.UBICACION = CHQT.UBICACION.clip();
            EMP.DPTO = CHQT.DPTO.clip();
            EMP.AREA = CHQT.AREA.clip();
            EMP.GRUPO = CHQT.GRUPO.clip();
            EMP.SUBGRUPO = CHQT.SUBGRUPO.clip();
            EMP.OFICIO = CHQT.OFICIO.clip();
            EMP.DIVISION = CHQT.DIVISION.clip();
            EMP.SUBDIVISION = CHQT.SUBDIVISION.clip();
            EMP.CLASE_EMP = CHQT.CLASE_EMP.clip();
            EMP.REL_LABORAL = CHQT.REL_LABORAL.clip();
            EMP.REL_SINDICAL = CHQT.REL_SINDICAL.clip();
            EMP.PROYECTO = CHQT.PROYECTO.clip();
            EMP.SECCION = CHQT.SECCION.clip();
            EMP.CDG_CCF = CHQT.CDG_CCF.clip();
            EMP.NIVEL = CHQT.NIVEL.clip();
        }
    }

    // The third party of a line: the employee, or the one his origin id names.
    void third_party_of_line() {
        const bool reconcile = kind == "C" ? w.reconcile_cheques : w.reconcile_transfers;
        MCN.IDTERCERO = EMP.EMPLEADO.clip();
        MCN.NIT = reconcile ? third : std::string();
        if (EMP.IDEMPLEADOOR.blank()) return;
        std::string other, document;
        const bool found = posting::origin_employee(other, document);
        rt::clear_error();
        if (found) {
            MCN.IDTERCERO = other;
            MCN.NIT = reconcile ? other : std::string();
        } else {
            MCN.IDTERCERO = third;
            MCN.NIT = reconcile ? third : std::string();
        }
    }

    // Writes one line from the line being built; false when its insert failed (traced and
    // counted).
    bool write_line(bool cheque) {
        build_line(cheque);
        return add_line(EMP.EMPLEADO.clip(), account, side);
    }

    // The line being built into MCN's buffer.
    void build_line(bool cheque) {
        const std::string source = up_contchq(p("Mcn:DescripCta"));
        std::string description = posting::account_name(source, account, "Cheques ");
        if (rt::clip(description).empty()) description = "Cheques ";
        // Taken from PUC's buffer right after the account's name was looked up; another read of
        // PUC in between would give this line the wrong row's number.
        const std::string cnspuc = source == "PUC" ? PUC.CNSPUC_GP.clip() : std::string();
        MCN.clear();
        MCN.COMPROBANTE = cheque ? rt::clip(w.voucher) : rt::clip(w.transfer_voucher);
        MCN.COD_CONTABLE = rt::clip(account);
        MCN.DOCUMENTO = kReference;
        MCN.DOCTO_REF = kReference;
        MCN.F_TRANS = date;
        MCN.DESCRIPCION = description;
        third_party_of_line();
        // The movement groups add up MCN.VALOR and not the raw payment, so this rounding carries
        // over into the bank movement.
        MCN.VALOR = up_contchq(p("Tosk:CHQMCNRound")) == "S" ? rt::round_to(value, 1) : value;
        MCN.TIPO = side;
        // ANO, MES and DIA are the accounting month the line is posted to; the _N fields below are
        // the payroll period it pays. earlier_condition searches both sets.
        MCN.ANO = TOSK::MOD.ANO_A.clip();
        MCN.MES = TOSK::MOD.MES_M.clip();
        MCN.DIA = std::to_string(rt::day_of(cpc_end));
        MCN.ANO_N = GLO.ANO.clip();
        MCN.MES_N = GLO.MES.clip();
        MCN.PERIODO_N = GLO.PRD.clip();
        MCN.N_CHEQUE = N_CHEQUE;
        // The payment's structure is put into EMP for the copy below and taken out again at the
        // restore, so that the debit line and the employee's next payment start from his own row.
        const rt::RecordSnapshot employee = EMP.snapshot();
        structure_copy(cheque);
        MCN.BANCO_G = EMP.BANCO.clip();
        MCN.SUCURSAL_G = EMP.SUCURSAL.clip();
        MCN.CTA_BCO_G = EMP.CTA_BCO.clip();
        MCN.EMPLEADO = EMP.EMPLEADO.clip();
        MCN.CCOSTO = EMP.CCOSTO.clip();
        {
            // CCO is not among the tables accept opens, so it is opened here for the look-up. A
            // blank cost centre is not searched, and one not found leaves CCO_EQV empty without
            // failing the line.
            rt::OpenedHere cco(CCO);
            CCO.clear();
            CCO.CCOSTO = EMP.CCOSTO.clip();
            if (!EMP.CCOSTO.blank() && CCO.get(CCO.CCOLLAVE)) MCN.CCO_EQV = CCO.CCO_EQV.clip();
            rt::clear_error();
        }
        MCN.UBICACION = EMP.UBICACION.clip();
        MCN.DPTO = EMP.DPTO.clip();
        MCN.AREA = EMP.AREA.clip();
        MCN.GRUPO = EMP.GRUPO.clip();
        MCN.SUBGRUPO = EMP.SUBGRUPO.clip();
        MCN.OFICIO = EMP.OFICIO.clip();
        MCN.DIVISION = EMP.DIVISION.clip();
        MCN.SUBDIVISION = EMP.SUBDIVISION.clip();
        MCN.CLASE_EMP = EMP.CLASE_EMP.clip();
        MCN.REL_LABORAL = EMP.REL_LABORAL.clip();
        MCN.REL_SINDICAL = EMP.REL_SINDICAL.clip();
        MCN.PROYECTO = EMP.PROYECTO.clip();
        MCN.SECCION = EMP.SECCION.clip();
        MCN.CDG_CCF = EMP.CDG_CCF.clip();
        MCN.NIVEL = EMP.NIVEL.clip();
        MCN.TIPO_NOM = EMP.TIPO_NOM.clip();
        MCN.CLASE_NOM = EMP.CLASE_NOM.clip();
        MCN.SUCURSAL = EMP.SUC_CIA.clip();
        MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
        EMP.restore(employee);
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.TIPO_PPR = "C";
        MCN.IDSEDE = GLO.IDSEDE.clip();
        MCN.CNSPUC = cnspuc;
        MCN.MONEDA = currency;
        // The transfers-only form writes zero here, the full form the WEP id.
        MCN.CNSVORN = w.transfers_only ? 0 : WEP.ID_WEB;
    }

    // Adds the line in MCN's buffer, of the employee, account and side given; false when its
    // insert failed (traced and counted).
    bool add_line(const std::string& employee, const std::string& line_account,
                  const std::string& line_side) {
        if (!MCN.add()) {
            const std::string text = " ERROR AL CREAR MCN del empleado " + employee + " cuenta " +
                                     rt::clip(line_account) + " " + line_side + " " +
                                     rt::driver_message();
            trace_line(text);
            g_last_contchq.notices.push_back(text);
            rt::count_failure();
            return false;
        }
        line_added(employee);
        return true;
    }

    // The direct and the block way of adding both pass through here, so the counts and the trace
    // agree between them.
    void line_added(const std::string& employee) {
        ++g_last_contchq.written;
        ++lines_of_payment;
        dbg(" adicionó registro al MCN del empleado " + employee);
    }

    // ---- The payments' lines held on a server: a block of payments' lines added by one
    // statement; a block refused is added again payment by payment, each as it would alone.

    // One line built and what its failure would say.
    struct HeldLine {
        rt::RecordSnapshot row;
        // Kept beside the row because a refusal may come when EMP, account and side already belong
        // to another payment, and the message has to name this one.
        std::string employee, account, side;
    };
    // A payment whose lines wait, with what its accumulation reads.
    struct HeldPayment {
        std::vector<HeldLine> lines;
        bool cheque = false;
        // accumulate reads the bank fields from the payment's table buffer, which has moved on by
        // the time the block is sent.
        rt::RecordSnapshot source;  // its CHQ or CHQT row
        std::string N_CHEQUE;
        rt::Date date{};
    };
    std::vector<HeldPayment> held;
    std::size_t held_lines = 0;
    bool holding = false;  // the trace's hook set: a line written sends the block first

    // The block way is used on a PostgreSQL connection; on others post_payment writes each payment
    // at once.
    bool holds() const { return rt::thread_connection().postgres(); }

    // Builds the same one or two lines post_payment would write, but keeps them as snapshots.
    // Nothing is counted or accumulated until send_block has stored them.
    void hold_payment(bool cheque) {
        HeldPayment p;
        p.cheque = cheque;
        p.source = cheque ? CHQ.snapshot() : CHQT.snapshot();
        p.N_CHEQUE = N_CHEQUE;
        p.date = date;
        const auto built = [&] {
            build_line(cheque);
            // The line has no number yet; send_block puts in the one the insert gives back.
            MCN.CNSMCN = 0;
            p.lines.push_back({MCN.snapshot(), EMP.EMPLEADO.clip(), account, side});
        };
        side = "CR";
        built();
        if (!rt::clip(w.debit_account).empty()) {
            account = rt::clip(w.debit_account);
            side = "DB";
            if (mode() == "A" && !rt::clip(w.debit_third_party).empty())
                third = rt::clip(w.debit_third_party);
            built();
        }
        held_lines += p.lines.size();
        held.push_back(std::move(p));
        if (!holding) {
            // What the trace gets meanwhile comes after the lines held before it.
            holding = true;
            rt::set_before_trace_line([this](std::string_view) {
                send_held();
                return false;
            });
        }
        // The 2 is the most lines a payment adds. With a limit of 100, a block of 98 still waits
        // because the next payment fits, while one of 99 is sent now.
        if (held_lines + 2 > std::min(rt::HeldRows::kTogether, rt::most_rows_together(MCN)))
            send_held();
    }

    // The held payment's row and values back in place for its accumulation.
    void restore_payment(const HeldPayment& p) {
        if (p.cheque) {
            CHQ.restore(p.source);
        } else {
            CHQT.restore(p.source);
        }
        cheque_flag = p.cheque ? 1 : 0;
        N_CHEQUE = p.N_CHEQUE;
        date = p.date;
    }

    // Held payments dropped unwritten (the run is being undone).
    void drop_held() {
        if (holding) {
            holding = false;
            rt::set_before_trace_line(nullptr);
        }
        held.clear();
        held_lines = 0;
    }

    // Called when the block is full, at the end of a pass and from the trace hook. When the run is
    // already failing or cancelled the lines are dropped, since the transaction will be undone
    // anyway.
    void send_held() {
        if (failed || rt::storage_failed() || cancel.cancelled()) return drop_held();
        // Taken away before sending, because adding the lines may write to the trace, which would
        // otherwise call back in here.
        if (holding) {
            holding = false;
            rt::set_before_trace_line(nullptr);
        }
        if (held.empty()) return;
        // Sent while a payment is being built (a trace line written meanwhile): what it was
        // building stays as it was.
        const rt::RecordSnapshot mcn = MCN.snapshot(), chq = CHQ.snapshot(), chqt = CHQT.snapshot();
        const std::uint8_t flag = cheque_flag;
        const std::string number = N_CHEQUE;
        const rt::Date day = date;
        const long lines = lines_of_payment;
        send_block();
        MCN.restore(mcn);
        CHQ.restore(chq);
        CHQT.restore(chqt);
        cheque_flag = flag;
        N_CHEQUE = number;
        date = day;
        lines_of_payment = lines;
    }

    void send_block() {
        std::vector<HeldPayment> payments;
        // The list is emptied before the work starts, so a second call made during it finds
        // nothing and no payment is added twice.
        payments.swap(held);
        held_lines = 0;
        std::vector<rt::RecordSnapshot> rows;
        for (const HeldPayment& p : payments)
            for (const HeldLine& l : p.lines) rows.push_back(l.row);
        std::vector<long long> numbers;
        bool together = false;
        {
            // A transaction of the block's own: when the insert is refused it is undone alone, and
            // the payments can then be tried one at a time within the run's transaction.
            rt::Transaction t;
            if (!t.active()) {
                failed = true;
                return;
            }
            // A block of a single row is not worth a joint insert and goes the single way below.
            // The commit is part of the test, so a failed commit also leads to the payment by
            // payment way.
            together = rows.size() > 1 && rt::add_rows_together(MCN, rows, numbers) && t.commit();
            if (!together) t.rollback();
        }
        if (rt::storage_failed()) {
            failed = true;
            return;
        }
        std::size_t n = 0;
        for (const HeldPayment& p : payments) {
            // Needed on both ways, because each ends in accumulate.
            restore_payment(p);
            if (!together) {
                post_held_payment(p);
                if (failed) return;
                continue;
            }
            lines_of_payment = 0;
            for (const HeldLine& l : p.lines) {
                MCN.restore(l.row);
                // The numbers come in the order the rows were gathered, by payment and then by
                // line, so one running index pairs them. With payments of 2 and 1 lines, the
                // second payment takes the third number.
                MCN.CNSMCN = static_cast<std::int32_t>(numbers[n++]);
                line_added(l.employee);
            }
            ++g_last_contchq.payments;
            accumulate();
        }
    }

    // A held payment's lines added alone, as post_payment adds them.
    void post_held_payment(const HeldPayment& p) {
        rt::Transaction t;
        if (!t.active()) {
            failed = true;
            return;
        }
        lines_of_payment = 0;
        const long written_before = g_last_contchq.written;
        bool ok = true;
        for (const HeldLine& l : p.lines) {
            MCN.restore(l.row);
            ok = add_line(l.employee, l.account, l.side);
            if (!ok) break;
        }
        end_payment(t, ok, written_before);
    }

    // A payment's lines ended: committed with its accumulation when all went, else undone
    // with the count of lines written as it was before them.
    void end_payment(rt::Transaction& t, bool ok, long written_before) {
        if (rt::storage_failed()) {
            failed = true;
            return;
        }
        if (!ok || !t.commit()) {
            t.rollback();
            g_last_contchq.written = written_before;
            return;
        }
        ++g_last_contchq.payments;
        accumulate();
    }

    // The two lines of a payment and its accumulation, all or none.
    void post_payment(bool cheque) {
        if (!(value > 0) || cancel.asked()) return;
        if (holds()) {
            hold_payment(cheque);
            return;
        }
        rt::Transaction t;
        if (!t.active()) {
            failed = true;
            return;
        }
        lines_of_payment = 0;
        const long written_before = g_last_contchq.written;
        side = "CR";
        bool ok = write_line(cheque);
        // The credit goes first, on the bank's account that the pass left in account. Without a
        // debit account on the window the payment has its credit line alone, and a refused credit
        // skips the debit.
        if (ok && !rt::clip(w.debit_account).empty()) {
            account = rt::clip(w.debit_account);
            side = "DB";
            if (mode() == "A" && !rt::clip(w.debit_third_party).empty())
                third = rt::clip(w.debit_third_party);
            ok = write_line(cheque);
        }
        end_payment(t, ok, written_before);
    }

    // The run's temporary file of a pass's rows refused a row or could not give it back.
    bool spool_failed(const posting::SpooledRows& rows) {
        stop_with(" no se pudieron guardar las filas de la corrida en su archivo temporal: " +
                  rows.error());
        return false;
    }

    bool select_failed(const std::string& what, const std::string& sql) {
        stop_with(rt::error_text() + what + rt::driver_message() + " SELECT " + sql);
        return true;
    }

    // The chosen order goes before the pass's own: with GLO.ORDEN holding CHQT.CCOSTO, the
    // transfers come by CHQT.CCOSTO and then by CHQT.EMPLEADO. The fixed part makes the order of
    // the rest steady.
    std::string order_by(const std::string& fixed) const {
        const std::string order = GLO.ORDEN.clip();
        return order.empty() ? " ORDER BY " + fixed : " ORDER BY " + order + "," + fixed;
    }

    // The rows of a pass read whole first, so the writes never run inside the read; kept in
    // a temporary file of the run as they come, a few bytes each in memory.
    // Each row's employee goes to the pass's list (one entry for a run of rows of one
    // employee), for his row read a block of employees at a time.
    struct PassEmployees {
        std::vector<std::string> codes;
        std::vector<std::size_t> of_row;  // each row's place in codes
        // Just a change of employee adds a code. Rows of A, A, B, A give the codes A, B, A and the
        // places 0, 0, 1, 2, so a code may appear twice when the rows are not wholly in employee
        // order.
        void add(const std::string& code) {
            if (codes.empty() || codes.back() != code) codes.push_back(code);
            of_row.push_back(codes.size() - 1);
        }
    };
    // The employee function reads the code from the buffer of the row just fetched, so it is
    // called inside the loop. A false return has set failed in each case, and process undoes the
    // run at its check after the pass.
    bool read_rows(rt::Table& t, const std::string& sql, const char* label,
                   posting::SpooledRows& rows, const std::function<std::string()>& employee,
                   PassEmployees& employees) {
        if (!t.send_sql_streaming(sql)) {
            select_failed(label, sql);
            return false;
        }
        while (t.next()) {
            if (!rows.keep(t)) return spool_failed(rows);
            employees.add(employee());
        }
        if (rt::storage_failed()) {
            failed = true;
            return false;
        }
        rt::clear_error();
        return true;
    }

    // A pass's rows of the payroll period in hand, by the window's filters (`approved` the
    // state's condition when only approved ones are asked), traced.
    std::string pass_sql(const std::string& table, const char* approved,
                         const std::string& fixed_order) {
        std::string sql =
            " SELECT * FROM " + table + "  WHERE  " + posting::payroll_period_rows(table);
        // The caller's fragment ends in an equals sign, and the quoted 1 completes it. The
        // window's filter is added after it, and the order last.
        if (w.only_approved) sql += approved + FNSQLFMT("1");
        if (!GLO.FILTRADO.blank()) sql += " AND " + GLO.FILTRADO.clip();
        sql += order_by(fixed_order);
        dbg(" FILTRADO " + table + " " + sql);
        return sql;
    }

    // The bank account's row (BCT's buffer) and its accounting code into `account`; false,
    // the error cleared, when there is none.
    bool bank_account(const std::string& bank, const std::string& branch,
                      const std::string& number) {
        BCT.clear();
        BCT.BANCO = bank;
        BCT.SUCURSAL = branch;
        BCT.CTA_BCO = number;
        if (!BCT.get(BCT.BCTLLAVE)) {
            rt::clear_error();
            return false;
        }
        account = BCT.COD_CONTABLE.clip();
        return true;
    }

    // The employee's row into EMP's buffer; false, the error cleared and the buffer holding
    // the code alone, when there is none. A pass's rows come in employee order: his row is
    // read once for all his lines, and kept no longer (the run's memory stays flat).
    std::string employee_read;
    bool employee_found = false;
    rt::RecordSnapshot employee_row;
    // The first row of an employee reads him and keeps a snapshot; his next rows restore it. A
    // code not found is remembered as well: its second row returns false without another read. A
    // blank code before any read is also answered false without reading.
    bool read_employee(const std::string& code) {
        if (code != employee_read || !employee_found) {
            EMP.clear();
            EMP.EMPLEADO = code;
            if (code == employee_read) return false;
            employee_read = code;
            employee_found = EMP.get(EMP.EMPLLAVE);
            if (!employee_found) {
                rt::clear_error();
                return false;
            }
            employee_row = EMP.snapshot();
            return true;
        }
        EMP.restore(employee_row);
        return true;
    }

    // Walks the cheque rows read beforehand, finds the employee and the account to credit, and
    // hands each to post_payment. A row whose setup is not found is left out and the walk goes on.
    void cheque_pass() {
        kind = "C";
        cheque_flag = 1;
        const std::string sql =
            pass_sql("CHQ", " AND  CHQ.ESTADO  = ", "CHQ.FORMAPAGO,CHQ.EMPLEADO,CHQ.N_CHEQUE");
        posting::SpooledRows rows(CHQ);
        PassEmployees employees;
        if (!read_rows(
                CHQ, sql, " CONTABLE CHQ ", rows, [] { return CHQ.EMPLEADO.clip(); }, employees))
            return;
        employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, employees.codes);
        long done = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows.restore(i, CHQ)) {
                spool_failed(rows);
                return;
            }
            // Comes before read_employee, so that the employee's row can be at hand from its block
            // when it is asked for.
            ahead.before(employees.of_row[i]);
            ++done;
            if (CHQ.ESTADO.clip() == "9") continue;
            // Progress in thousandths: row 50 of 200 gives 250. Skipped rows count too, because
            // done is raised for them as well.
            GLO.TREG = static_cast<std::int32_t>(done * 1000 / static_cast<long>(rows.size()));
            if (!read_employee(CHQ.EMPLEADO.clip())) continue;
            if (!CHQ.CTA_BCO.blank()) {
                if (!bank_account(CHQ.BANCO.clip(), CHQ.SUCURSAL.clip(), CHQ.CTA_BCO.clip()))
                    continue;
            } else {
                // Without an account number on the payment, the accounting code comes from the
                // branch's row in BCU instead of the account's row in BCT.
                BCU.clear();
                BCU.BANCO = CHQ.BANCO.clip();
                BCU.SUCURSAL = CHQ.SUCURSAL.clip();
                if (!BCU.get(BCU.BCULLAVE)) {
                    rt::clear_error();
                    continue;
                }
                account = BCU.COD_CONTABLE.clip();
            }
            third = EMP.EMPLEADO.clip();
            currency = CHQ.MONEDA.clip();
            N_CHEQUE = CHQ.N_CHEQUE.clip();
            value = CHQ.VALOR;
            date = CHQ.FCH_TRANS_DATE;
            post_payment(true);
            // Lines still held at this point are not sent; rolled_back drops them before it undoes
            // the transaction.
            if (storage_or_failed()) return;
        }
        // The last block is seldom full. It has to go before the next period changes the globals
        // and before build_movements reads the groups.
        send_held();
    }

    // Follows cheque_pass on the transfer rows, with the bank account always looked up in BCT. A
    // missing employee or account is noted and counted as a failure, and the payment is left out.
    void transfer_pass() {
        kind = "T";
        cheque_flag = 0;
        const std::string sql = pass_sql("CHQT", " AND  CHQT.ESTADO = ", "CHQT.EMPLEADO");
        posting::SpooledRows rows(CHQT);
        PassEmployees employees;
        if (!read_rows(
                CHQT, sql, " CHQT ", rows, [] { return CHQT.EMPLEADO.clip(); }, employees))
            return;
        employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, employees.codes);
        long done = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows.restore(i, CHQT)) {
                spool_failed(rows);
                return;
            }
            ahead.before(employees.of_row[i]);
            ++done;
            GLO.TREG = static_cast<std::int32_t>(done * 1000 / static_cast<long>(rows.size()));
            if (!read_employee(CHQT.EMPLEADO.clip())) {
                missing_setup(" empleado " + CHQT.EMPLEADO.clip() + " NO ENCONTRADDO CHQT ");
                continue;
            }
            if (!bank_account(CHQT.BANCO_G.clip(), CHQT.SUCURSAL_G.clip(), CHQT.CTA_BCO_G.clip())) {
                missing_setup(" empleado " + CHQT.EMPLEADO.clip() + " Banco " +
                              CHQT.BANCO_G.clip() + " Sucursal " + CHQT.SUCURSAL_G.clip() +
                              " Cuenta " + CHQT.CTA_BCO_G.clip() + " NO ENCONTRADDO CHQT");
                continue;
            }
            third = EMP.EMPLEADO.clip();
            currency = CHQT.MONEDA.clip();
            // The blank is more than a default: the transfers-only search for earlier lines
            // recognises transfers by it.
            N_CHEQUE.clear();
            value = CHQT.VALOR;
            date = CHQT.FCH_TRANS_DATE;
            post_payment(false);
            if (storage_or_failed()) return;
        }
        send_held();
    }

    // ---- The bank movement.

    // A posted payment joins its group (the line just written is in MCN's buffer).
    void accumulate() {
        if (lines_of_payment == 0 || !bank_movement()) return;
        const std::string m = mode();
        Group g;
        if (cheque_flag) {
            g.BANCO_G = CHQ.BANCO.clip();
            g.SUCURSAL_G = CHQ.SUCURSAL.clip();
            g.CTA_BCO_G = CHQ.CTA_BCO.clip();
        } else {
            g.BANCO_G = CHQT.BANCO_G.clip();
            g.SUCURSAL_G = CHQT.SUCURSAL_G.clip();
            g.CTA_BCO_G = CHQT.CTA_BCO_G.clip();
        }
        g.CHQ = cheque_flag;
        g.CCOSTO = (m == "C" || m == "E") ? MCN.CCOSTO.clip() : std::string();
        g.EMPLEADO = m == "A" ? MCN.EMPLEADO.clip() : std::string();
        const std::string key = g.key();
        for (Group& e : QCHQ) {
            if (e.key() == key) {
                e.VALOR += MCN.VALOR;
                return;
            }
        }
        g.VALOR = MCN.VALOR;
        // A new group takes its structure, cheque number, voucher and date from the payment that
        // opens it; a payment that joins later adds its amount alone.
        g.UBICACION = MCN.UBICACION.clip();
        g.CCOSTO = MCN.CCOSTO.clip();
        g.AREA = MCN.AREA.clip();
        g.DPTO = MCN.DPTO.clip();
        g.GRUPO = MCN.GRUPO.clip();
        g.SUBGRUPO = MCN.SUBGRUPO.clip();
        g.PRODUCTO = MCN.PRODUCTO.clip();
        g.SECCION = MCN.SECCION.clip();
        g.SUCURSAL = MCN.SUCURSAL.clip();
        g.PROYECTO = MCN.PROYECTO.clip();
        g.NIVEL = MCN.NIVEL.clip();
        g.N_CHEQUE = N_CHEQUE;
        g.COMPROBANTE = MCN.COMPROBANTE.clip();
        g.TABLACNS = TABLACNS;
        g.FTRANS = date;
        // Kept in key order; a new entry goes after those of an equal key.
        auto at = QCHQ.begin();
        while (at != QCHQ.end() && at->key() <= key) ++at;
        QCHQ.insert(at, g);
    }

    // PCTO from the group, kept only in the dimensions the imputation's indices name.
    bool filter_structure(const Group& g, const std::string& imputation) {
        PCTO = Pcto{};
        PCTO.UBICACION = g.UBICACION;
        PCTO.CCOSTO = g.CCOSTO;
        PCTO.AREA = g.AREA;
        PCTO.DPTO = g.DPTO;
        PCTO.GRUPO = g.GRUPO;
        PCTO.SUBGRUPO = g.SUBGRUPO;
        PCTO.PRODUCTO = g.PRODUCTO;
        PCTO.SECCION = g.SECCION;
        PCTO.SUCURSAL = g.SUCURSAL;
        PCTO.PROYECTO = g.PROYECTO;
        PCTO.NIVEL = g.NIVEL;
        const std::string sql =
            "SELECT * FROM IPFR  WHERE  IPFR.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
            " AND  IPFR.IMPUTACION = " + FNSQLFMT(imputation) + " ORDER BY IPFR.INDICE";
        std::string indices;
        if (!IPFR.send_sql(sql)) {
            stop_with(std::to_string(rt::error_code()) + " IPFR " + rt::driver_message());
            return false;
        }
        while (IPFR.next()) {
            if (!IPFR.INDICE.blank()) indices += rt::upper(IPFR.INDICE.clip());
        }
        if (rt::storage_failed()) return false;
        rt::clear_error();
        if (indices.empty()) {
            PCTO = Pcto{};
            return true;
        }
        // With the indices Ccosto and Area, the cost centre and the area stay and a project or a
        // section is blanked. Both sides are compared in capitals.
        auto keep = [&](std::string& field, const char* index) {
            if (!field.empty() && indices.find(rt::upper(index)) == std::string::npos)
                field.clear();
        };
        keep(PCTO.UBICACION, "Ubicacion");
        keep(PCTO.IDTERCERO, "Tercero");
        keep(PCTO.CCOSTO, "Ccosto");
        keep(PCTO.AREA, "Area");
        keep(PCTO.DPTO, "Depto");
        keep(PCTO.GRUPO, "Grupo");
        keep(PCTO.SUBGRUPO, "SubGrupo");
        keep(PCTO.PRODUCTO, "Producto");
        keep(PCTO.SECCION, "Seccion");
        keep(PCTO.SUCURSAL, "Sucursal");
        keep(PCTO.PROYECTO, "Proyecto");
        keep(PCTO.NIVEL, "Nivel");
        return true;
    }

    // Company, site, today's date and the clock, joined with the # sign. Just the clock tells two
    // headers of one day apart, so two made at the same reading collide and create_header tries
    // again.
    std::string header_key() const {
        const rt::Date today = rt::today();
        return GLO.CIAUSR.clip() + "#" + GLO.IDSEDE.clip() + "#" + "##" +
               std::to_string(rt::year_of(today)) + "#" + two(rt::month_of(today)) + "#" +
               two(rt::day_of(today)) + "#" + std::to_string(rt::clock_now().clock_number());
    }

    // The structure row of the cost centre's index, for mode "E"; false when missing.
    bool structure_nit(const Group& g, std::string& nit) {
        rt::OpenedHere dts(DTS);
        DTS.clear();
        DTS.INDICE = p("Tosk:ChqIndiceDts");
        DTS.CODIGO = g.CCOSTO;
        if (DTS.get(DTS.DTSLLAVE)) {
            nit = DTS.NIT.clip();
            return true;
        }
        rt::clear_error();
        trace_line(" NO ENCONTRO DTS PARA LOC:INDICEDTS " + p("Tosk:ChqIndiceDts") +
                   " QCHQ:CCOSTO " + g.CCOSTO + " SE DEJA EL DEL mbc ");
        return false;
    }

    // Does not set failed: the payment or group that lacks its setup is left out, and the rest of
    // the run is still posted.
    void missing_setup(const std::string& text) {
        trace_line(text);
        g_last_contchq.notices.push_back(text);
        rt::count_failure();
    }

    // Creates the header of a group; false when its setup is missing or its insert kept
    // failing (traced and counted) or a statement failed.
    bool create_header(const Group& g, double header_value, std::string& imputation) {
        const std::string m = mode();
        const std::string flag = g.CHQ ? "1" : "0";
        const std::string form = rt::clip(
            g.CHQ ? LEERVSV("Chq:FormaPago", 0, "Forma de de Pago para Cheques - CHQ",
                            "Alfanumerica", "")
                  : LEERVSV("Chqt:FormaPago", 0, "Forma de de Pago para Trnasferencias - CHQT",
                            "Alfanumerica", ""));
        imputation = rt::clip(
            g.CHQ ? LEERVSV("Chq:Imputacion", 0, "Imputacion para Cheques", "Alfanumerica", "")
                  : LEERVSV("ChqT:Imputacion", 0, "Imputacion para Transferencias", "Alfanumerica",
                            ""));
        imputation = rt::fit_fixed(imputation, 30);
        imputation = rt::clip(imputation);
        // Both are checked before returning, so one run tells the person about the two gaps.
        if (imputation.empty() || form.empty()) {
            if (imputation.empty())
                missing_setup(" Imputacion No definida en Variables de Usuario para " + flag);
            if (form.empty())
                missing_setup(" Formade Pago No definida en Variables de Usuario para " + flag);
            return false;
        }
        FPF.clear();
        FPF.FORMAPAGO = form;
        if (!FPF.get(FPF.FPFLLAVE)) {
            rt::clear_error();
            missing_setup(" Para la compañia " + GLO.CIAUSR.clip() + " La Forma de Pago " + form +
                          " No definida en la Tabla FPF , Revise");
            return false;
        }
        IPF.clear();
        IPF.COMPANIA = GLO.CIAUSR.clip();
        IPF.IMPUTACION = imputation;
        if (!IPF.get(IPF.IPFLLAVE)) {
            rt::clear_error();
            missing_setup(" Para la compañia " + GLO.CIAUSR.clip() + " La imputacion " +
                          imputation + " No definida en la Tabla IPF , Revise");
            return false;
        }
        // Modes B and C skip this, and their headers carry the empty structure that
        // build_movements set just before.
        if (m == "A" || m == "E") {
            if (!filter_structure(g, FPF.CPTBCO.clip())) return false;
        }
        BCT.clear();
        BCT.BANCO = g.BANCO_G;
        BCT.SUCURSAL = g.SUCURSAL_G;
        BCT.CTA_BCO = g.CTA_BCO_G;
        if (!BCT.get(BCT.BCTLLAVE)) {
            rt::clear_error();
            missing_setup(" Para la compañia " + GLO.CIAUSR.clip() + " Banco " + g.BANCO_G +
                          " Sucursal " + g.SUCURSAL_G + " Cuenta " + g.CTA_BCO_G +
                          " No definida en la Tabla BCT o FPF , Revise");
            return false;
        }
        std::string number;
        if (m == "C") {
            // The cheque number is taken by an increment inside the posting's transaction,
            // so two postings never take the same one.
            const std::string where = " WHERE BCT.BANCO = " + FNSQLFMT(g.BANCO_G) +
                                      " AND BCT.SUCURSAL = " + FNSQLFMT(g.SUCURSAL_G) +
                                      " AND BCT.CTA_BCO = " + FNSQLFMT(g.CTA_BCO_G);
            const std::string update = "UPDATE BCT SET CONSECUTIVO = CONSECUTIVO + 1" + where;
            const std::string read = "SELECT CONSECUTIVO FROM BCT" + where;
            if (!WDUM.send_sql(update)) {
                stop_with(rt::error_text() + " BCT " + rt::driver_message() + " " + update);
                return false;
            }
            if (!WDUM.send_sql(read) || !WDUM.next()) {
                stop_with(rt::error_text() + " BCT " + rt::driver_message() + " " + read);
                return false;
            }
            // The number taken is the one from before the increment: a stored 57 becomes 58, is
            // read back as 58, and the cheque gets 00000057.
            const long next = static_cast<long>(rt::to_number(WDUM.C1.clip()));
            rt::clear_error();
            number = digits(next - 1, "@N08");
        }
        // The year, month and day follow this choice, while FECHA below takes the group's payment
        // date either way.
        const rt::Date when = by_date() ? g.FTRANS : cpc_end;
        MBC.clear();
        MBC.COMPANIA = GLO.CIAUSR.clip();
        MBC.ANO = std::to_string(rt::year_of(when));
        MBC.MES = two(rt::month_of(when));
        MBC.DIA = two(rt::day_of(when));
        MBC.FECHA = g.FTRANS;
        MBC.BANCO = g.BANCO_G;
        MBC.SUCURSAL = g.SUCURSAL_G;
        MBC.CTA_BCO = g.CTA_BCO_G;
        if (m == "C") {
            MBC.N_CHEQUE = number;
        } else if (m == "A" || m == "E") {
            MBC.N_CHEQUE = g.N_CHEQUE;
        }
        MBC.CPTBCO = FPF.CPTBCO.clip();
        MBC.BENEFICIARIO = BCT.TERCERO.clip();
        if (m == "E") {
            // The beneficiary set above comes from the bank account's row; in mode E the cost
            // centre's NIT replaces it when there is one.
            std::string nit;
            if (structure_nit(g, nit)) MBC.BENEFICIARIO = nit;
        }
        MBC.DB_CR = "CR";
        MBC.VALOR = header_value;
        MBC.VR_GASTO = header_value;
        if (g.CHQ) {
            MBC.BANCOT = g.BANCO_G;
            MBC.SUCURSALT = g.SUCURSAL_G;
            MBC.CTA_BCOT = g.CTA_BCO_G;
        }
        if (m == "A") {
            MBC.TABLA = "CHQ";
            MBC.TABLACNS = rt::clip(g.TABLACNS);
        } else {
            MBC.TABLA = " ";
            MBC.TABLACNS = " ";
        }
        if ((m == "E" || m == "A") && g.CHQ) MBC.ESTADO = "1";
        if (m == "C") {
            MBC.IND_BENEF = "1";
            // The dates come from the CPR row that build_movements left in the buffer.
            MBC.NOM_BENEFICIARIO = "Nominas del " + rt::format_date(CPR.F_INI, "@d6.") + " al " +
                                   rt::format_date(CPR.F_FIN, "@d6.");
        } else {
            MBC.IND_BENEF = "0";
        }
        MBC.UBICACION = PCTO.UBICACION;
        MBC.AREA = PCTO.AREA;
        MBC.DPTO = PCTO.DPTO;
        MBC.SECCION = PCTO.SECCION;
        MBC.CCOSTO = PCTO.CCOSTO;
        MBC.PRODUCTO = PCTO.PRODUCTO;
        MBC.GRUPO = PCTO.GRUPO;
        MBC.SUBGRUPO = PCTO.SUBGRUPO;
        MBC.PROYECTO = PCTO.PROYECTO;
        MBC.OBSERVACION = kObservation;
        MBC.REFERENCIA1 = reference1();
        MBC.USUARIO = WEP.USUARIO.clip();
        MBC.GRUPOUS = GLO.GRUPO.clip();
        MBC.FORMAPAGO = FPF.FORMAPAGO.clip();
        if (m == "E" || m == "A") MBC.COMPROBANTE = g.COMPROBANTE;
        MBC.TP_APLICACION = "1";
        MBC.IND_TASA = "0";
        MBC.IND_CONVENIO = "N";
        // The key carries the clock: a key taken already is built again, a few times.
        for (int attempt = 1; attempt <= kHeaderAttempts; ++attempt) {
            MBC.CNSMBC = header_key();
            // Each try has a transaction of its own, so a refused insert can be undone without
            // losing what the run has written so far.
            rt::Transaction one;
            if (MBC.add() && one.commit()) {
                last_header = MBC.CNSMBC.clip();
                ++g_last_contchq.movements_built;
                return true;
            }
            // Read before the rollback, which may change the error. A duplicate key is tried again
            // with a new one, while any other refusal would just repeat and ends the loop.
            const bool duplicate = rt::error_code() == rt::kDuplicateKey;
            one.rollback();
            if (rt::storage_failed()) return false;
            if (!duplicate) break;
            // Lets the clock part of the key move on; tried at once, the same key could be built
            // again.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        missing_setup(" ERROR AL CREAR MIVIMIENTO BANCARIO (MBC) " + rt::driver_message() +
                      " grupo Banco " + g.BANCO_G + " Sucursal " + g.SUCURSAL_G + " Cuenta " +
                      g.CTA_BCO_G + ": se omite el grupo");
        return false;
    }

    // Reads its date, application type and beneficiary from MBC's buffer, so it has to follow
    // create_header with no other MBC row read in between. A refused line is noted and counted,
    // and the run goes on.
    void write_detail(const Group* g, const std::string& concept_code, double detail_value,
                      const char* db_cr, const char* payables) {
        std::string item = "0001";
        const std::string items =
            "SELECT * FROM MBCD  WHERE MBCD.CNSMBC = " + FNSQLFMT(last_header) +
            " ORDER BY MBCD.CNSMBC,MBCD.ITEM";
        if (MBCD.send_sql(items)) {
            // Items come in order, so the last one read is the highest: after 0002 the new line is
            // 0003. A header without lines keeps the starting 0001.
            long last = 0;
            while (MBCD.next()) last = static_cast<long>(rt::to_number(MBCD.ITEM.clip()));
            item = digits(last + 1, "@N04");
        }
        rt::clear_error();
        MBCD.clear();
        MBCD.CNSMBC = last_header;
        MBCD.ITEM = item;
        MBCD.CONCEPTO = concept_code;
        MBCD.VALOR = detail_value;
        MBCD.DB_CR = db_cr;
        MBCD.CXP_CXC = payables;
        MBCD.UBICACION = PCTO.UBICACION;
        MBCD.AREA = PCTO.AREA;
        MBCD.DPTO = PCTO.DPTO;
        MBCD.SECCION = PCTO.SECCION;
        MBCD.CCOSTO = PCTO.CCOSTO;
        MBCD.PRODUCTO = PCTO.PRODUCTO;
        MBCD.GRUPO = PCTO.GRUPO;
        MBCD.SUBGRUPO = PCTO.SUBGRUPO;
        MBCD.PROYECTO = PCTO.PROYECTO;
        MBCD.NIVEL = PCTO.NIVEL;
        MBCD.TP_APLICACION = MBC.TP_APLICACION.clip();
        MBCD.IDTERCERO = MBC.BENEFICIARIO.clip();
        if (mode() == "E" && g) {
            std::string nit;
            if (structure_nit(*g, nit)) MBCD.IDTERCERO = nit;
        }
        const bool cheques = g ? g->CHQ != 0 : !QCHQ.empty() && QCHQ.back().CHQ != 0;
        MBCD.DETALLE = std::string(cheques ? "Contabilizacion de Cheques "
                                           : "Contabilizacion de Transferencias ") +
                       rt::format_date(MBC.FECHA, "@d6.");
        MBCD.MNJ_CONVENIO = "N";
        rt::Transaction one;
        if (!MBCD.add() || !one.commit()) {
            one.rollback();
            if (rt::storage_failed()) return;
            const std::string text =
                "ERROR AL CREAR MIVIMIENTO BANCARIO (MBCD) " + rt::driver_message();
            trace_line(text);
            g_last_contchq.notices.push_back(text);
            rt::count_failure();
            return;
        }
        ++g_last_contchq.movement_lines;
    }

    // Modes A and E give the line the structure that its own imputation allows; mode B leaves it
    // empty. If the structure cannot be read no line is written, and the caller's check ends the
    // run.
    void debit_detail(const Group& g, const std::string& imputation, double detail_value) {
        const std::string m = mode();
        if (m == "A" || m == "E") {
            if (!filter_structure(g, imputation)) return;
        }
        write_detail(&g, imputation, detail_value, "DB", "1");
    }

    // The counterpart of debit_detail, imputed to the bank account's accounting code. BCT is
    // looked up anew because the account wanted is this group's, whatever row the buffer held.
    void credit_detail(const Group& g, double detail_value) {
        BCT.clear();
        BCT.BANCO = g.BANCO_G;
        BCT.SUCURSAL = g.SUCURSAL_G;
        BCT.CTA_BCO = g.CTA_BCO_G;
        if (!BCT.get(BCT.BCTLLAVE)) {
            rt::clear_error();
            missing_setup(" Para la compañia " + GLO.CIAUSR.clip() +
                          " La cuenta Contable No existe , esta mal definida en la Tabla BCT  , "
                          "Revise");
            return;
        }
        if (BCT.COD_CONTABLE.blank()) {
            trace_line(
                " Para la compañia " + GLO.CIAUSR.clip() + " La cuenta Contable BCT:COD_CONTABLE " +
                " No existe , esta mal definida en la Tabla BCT , Revise " + " QCHQ:BANCO_G " +
                g.BANCO_G + " QCHQ:SUCURSAL_G " + g.SUCURSAL_G + " QCHQ:CTA_BCO_G " + g.CTA_BCO_G);
        }
        const std::string ledger = BCT.COD_CONTABLE.clip();
        const std::string m = mode();
        if (m == "A" || m == "E") {
            if (!filter_structure(g, ledger)) return;
        }
        write_detail(&g, ledger, detail_value, "CR", "");
    }

    // Mode C makes one movement for the whole run: groups of 100 and 250 give a header of 350,
    // debits of 100 and 250 and one credit of 350. The other modes make a header, a debit and a
    // credit for each group. QCHQ must not be empty, which process checks before the call.
    void build_movements() {
        const std::string m = mode();
        // The period last processed gives the header's period texts.
        if (!posting::get_payroll_period_row()) CPR.clear();
        rt::clear_error();
        if (m == "C") {
            double total = 0;
            // Each group is rounded before it is added, the same way as its debit below, so the
            // debits add up to the header and the credit exactly.
            for (const Group& g : QCHQ) total += rt::round_to(g.VALOR, 1);
            PCTO = Pcto{};
            std::string imputation;
            if (!create_header(QCHQ.front(), total, imputation)) return;
            for (const Group& g : QCHQ) {
                if (!filter_structure(g, imputation)) return;
                write_detail(&g, imputation, rt::round_to(g.VALOR, 1), "DB", "1");
                if (storage_or_failed()) return;
            }
            PCTO = Pcto{};
            credit_detail(QCHQ.back(), total);
            return;
        }
        for (const Group& g : QCHQ) {
            const double v = rt::round_to(g.VALOR, 1);
            PCTO = Pcto{};
            std::string imputation;
            // A group whose header was not made is left out whole.
            if (!create_header(g, v, imputation)) {
                if (storage_or_failed()) return;
                continue;
            }
            debit_detail(g, imputation, v);
            if (storage_or_failed()) return;
            credit_detail(g, v);
            if (storage_or_failed()) return;
        }
    }

    // ---- The process.

    void rolled_back(rt::Transaction& t) {
        drop_held();
        t.rollback();
        g_last_contchq.rolled_back = true;
        g_last_contchq.cancelled = cancel.cancelled();
        g_last_contchq.deleted = 0;
        g_last_contchq.written = 0;
        g_last_contchq.payments = 0;
        g_last_contchq.movements_built = 0;
        g_last_contchq.movements_deleted = 0;
        g_last_contchq.movement_lines = 0;
        trace_line(" Contabilizacion de Cheques deshecha: no se contabilizo nada");
    }

    void process() {
        // The passes read ORDEN and FILTRADO from these globals, so what an earlier process left
        // in them would narrow or reorder this run's payments.
        GLO.QCL.free();
        GLO.ORDEN = "";
        GLO.FILTRADO = "";
        FILTRADOMCN.clear();
        if (w.classified) {
            if (!TOSK::WINCLACHQ()) {
                GLO.QCL.free();
                rt::notice("Proceso No Continuado", "Atención", rt::Icon::Exclamation);
                g_last_contchq.refusal = "Proceso No Continuado";
                return;
            }
            build_mcn_filter();
        }
        if (!VSY.send_sql("SELECT * FROM VSY")) {
            stop_with(rt::error_text() + " " + rt::driver_message());
            return;
        }
        rt::clear_error();
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        // Without the month's row cpc_end stays empty; PaymentWindow::accept_visible asks for that
        // row beforehand.
        if (CPC.get(CPC.CPCLLAVE)) cpc_end = CPC.FECHAFIN;
        rt::clear_error();
        gather_periods();
        g_last_contchq.periods = static_cast<long>(periods.size());
        // The earlier posting counted and the person asked before the transaction begins: a
        // window waiting on its question holds no write another run would wait for (the
        // run's lock keeps the month's other writers away meanwhile).
        long earlier = 0;
        bool counted = true;
        for (const QcnEntry& e : periods) {
            take_period(e);
            const long n = earlier_lines();
            if (n < 0) {
                counted = false;
                // A failed count is not answered here: the question is skipped, and the run is
                // closed through rolled_back once the transaction exists, so the outcome is
                // reported as undone.
                break;
            }
            earlier += n;
        }
        build_movement_key();
        // Asked once for all the periods together, and just when there is something to replace. A
        // refusal returns before anything is written.
        if (counted && earlier > 0 &&
            !rt::go_on("Borra Contabilización - Continua?", "Contabilización Existe",
                       rt::Icon::Question, rt::Buttons::OkNo)) {
            rt::notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
                       rt::Icon::Exclamation);
            g_last_contchq.refusal = "La contabilización ya existe y no se borró";
            return;
        }
        // The deletion of the earlier posting and the new lines are one transaction.
        rt::Transaction t;
        if (!t.active()) {
            stop_with(rt::error_text() + " " + rt::driver_message());
            return;
        }
        if (!counted) return rolled_back(t);
        g_last_contchq.ran = true;
        for (const QcnEntry& e : periods) {
            take_period(e);
            if (earlier > 0) {
                const std::string sql = "DELETE FROM MCN  WHERE " + earlier_condition();
                dbg(" BORRADO MCN " + sql);
                if (!MCN.send_sql(sql)) {
                    stop_with(rt::error_text() + " MCN " + rt::driver_message());
                    return rolled_back(t);
                }
            }
            // Runs even when no earlier ledger line was counted, because the movements are found
            // by their own reference and note.
            if (!delete_movements()) return rolled_back(t);
        }
        g_last_contchq.deleted = earlier;
        QCHQ.clear();
        // The bank accounts, the cost centres and the accounts (a few rows) are read for every
        // payment line and changed by none (the cheque numbers are taken by a statement of
        // their own, read apart): each row read once for the run.
        rt::KeptReadsHere kept_accounts(BCT), kept_banks(BCU), kept_centres(CCO), kept_ledger(PUC);
        for (const QcnEntry& e : periods) {
            take_period(e);
            // A period's cheques go before its transfers, and the check between them keeps a
            // failed or cancelled first pass from starting the second.
            if (!w.transfers_only) cheque_pass();
            if (storage_or_failed()) return rolled_back(t);
            if (transfers_posted()) transfer_pass();
            if (storage_or_failed()) return rolled_back(t);
        }
        // Waits for all the periods, since the groups run across them. It is still inside the
        // transaction, so a failed statement here takes the ledger lines back as well.
        if (g_last_contchq.written > 0 && !QCHQ.empty()) build_movements();
        if (storage_or_failed()) return rolled_back(t);
        if (!t.commit()) {
            stop_with(rt::error_text() + " " + rt::driver_message());
            return rolled_back(t);
        }
        // No payment and no earlier posting is nothing to do, which the summary says; an
        // earlier posting deleted with nothing in its place is a failure.
        if (g_last_contchq.written == 0 && g_last_contchq.deleted > 0) {
            const std::string text = DEMLA::replaced_by_nothing("pagos", g_last_contchq.deleted);
            rt::count_failure();
            trace_line(" " + text);
            g_last_contchq.notices.push_back(text);
            rt::notice(text, "Atención", rt::Icon::Hand);
        }
        GLO.TREG = 0;
    }
};

}  // namespace

// The key tells the two forms of the window apart; transfers_only also decides which earlier lines
// are replaced and which passes run.
PaymentWindow::PaymentWindow(bool only_transfers)
    : transfers_only(only_transfers),
      key(only_transfers ? "demla:WicContCHQ_ANT" : "demla:WicContCHQ") {}

std::string PaymentWindow::param(const std::string& k) const {
    auto it = params.find(k);
    return it == params.end() ? std::string() : it->second;
}

// The parameters are loaded first because the vouchers and accounts come from them. The cheque
// voucher is cut to 12 characters, and the transfers take it when they have none of their own. The
// period list starts empty.
bool PaymentWindow::open() {
    for (const Parameter& p : kParameters)
        params[p.key] = rt::clip(LEERVSV(p.key, p.warn ? 1 : 0, p.description, p.type, p.def));
    voucher = rt::clip(rt::fit_fixed(param("Cmpbte:Chq"), 12));
    debit_account = rt::clip(param("Demla:WicContCHQCtaDBN"));
    transfer_voucher = param("Cmpbte:ChqT");
    if (transfer_voucher.empty()) transfer_voucher = voucher;
    debit_third_party = param("Tosk:ChqTercero");
    GLO.QCN.free();
    return true;
}

// The debit third party is used by the posting in mode A alone, so the entry is shown just for
// that mode.
bool PaymentWindow::third_party_visible() const {
    return rt::upper(rt::clip(param("Ruxo:TpNativa"))) == "A";
}

// Repeats the conditions the run depends on: a payroll period or a list of them, an accounting
// month with its CPC row, and both vouchers. The blank checks come first, so the tables are read
// when the entries are complete.
bool PaymentWindow::accept_visible() const {
    if (TOSK::MOD.SLCMULTNOM) {
        if (GLO.QCN.records() == 0) return false;
    } else {
        if (GLO.TIPO_NOM.blank() || GLO.CLASE_NOM.blank() || GLO.ANO.blank() || GLO.MES.blank() ||
            GLO.PRD.blank())
            return false;
    }
    if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank()) return false;
    if (rt::clip(voucher).empty() || rt::clip(transfer_voucher).empty()) return false;
    // In several-payroll mode each listed period came from the calendar already.
    if (!TOSK::MOD.SLCMULTNOM && !accept_payroll_year()) return false;
    rt::OpenedHere cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = TOSK::MOD.ANO_A.clip();
    CPC.MES = TOSK::MOD.MES_M.clip();
    const bool found = CPC.get(CPC.CPCLLAVE);
    rt::clear_error();
    return found;
}

bool PaymentWindow::accept_voucher(std::string_view code) const {
    if (rt::clip(code).empty()) return false;
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = rt::clip(code);
    const bool found = CBT.get(CBT.CBTLLAVE);
    rt::clear_error();
    return found;
}

bool PaymentWindow::accept_account(std::string_view code) const {
    if (rt::clip(code).empty()) return false;
    rt::OpenedHere puc(PUC);
    PUC.clear();
    PUC.CUENTA = rt::clip(code);
    const bool found = PUC.get(PUC.PUCLLAVE);
    rt::clear_error();
    return found;
}

// A type that is found also sets the type and class globals from the first row read, so the class
// may change with it. One that is not found leaves both as they were.
bool PaymentWindow::accept_payroll(std::string_view type) const {
    rt::OpenedHere nom(NOM);
    const std::string sql = "SELECT * FROM NOM WHERE NOM.TIPO_NOM = " + FNSQLFMT(rt::clip(type));
    const bool found = NOM.send_sql(sql) && NOM.next();
    rt::clear_error();
    if (found) {
        GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
        GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
    }
    return found;
}

bool PaymentWindow::accept_payroll_year() const {
    rt::OpenedHere cpr(CPR);
    const bool found = posting::get_payroll_period_row();
    rt::clear_error();
    return found;
}

// Keeps the month when the year has it; otherwise moves to the year's first month on file and
// writes it into the global. With 2024 typed, a blank month and rows for 03 and 04, the month
// becomes 03. False means the company has no month in that year.
bool PaymentWindow::accept_accounting_year() const {
    rt::OpenedHere cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = TOSK::MOD.ANO_A.clip();
    CPC.MES = TOSK::MOD.MES_M.clip();
    bool found = !TOSK::MOD.MES_M.blank() && CPC.get(CPC.CPCLLAVE);
    if (!found) {
        const std::string sql =
            "SELECT * FROM CPC WHERE CPC.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
            " AND CPC.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " ORDER BY CPC.MES";
        found = CPC.send_sql(sql) && CPC.next();
        if (found) TOSK::MOD.MES_M = CPC.MES.clip();
    }
    rt::clear_error();
    return found;
}

void PaymentWindow::cheque_voucher_taken() {
    if (rt::clip(transfer_voucher).empty()) transfer_voucher = rt::clip(voucher);
}

// The list is emptied in all cases. With no accounting month yet that is the whole work, and it
// counts as done.
bool PaymentWindow::list_month_periods() {
    GLO.QCN.free();
    if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank()) return true;
    return posting::register_month_periods(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip());
}

// Takes the locks, opens the trace and the tables, and runs one ChqRun. The outcome is reset
// first, so a run refused at the locks does not show the previous run's figures.
void PaymentWindow::accept() {
    g_last_contchq = PaymentPosting{};
    const long failures_before = rt::failure_count();
    // Several payrolls go through each period in the period globals: the payroll period the
    // person was on is theirs again after the run, however it ends.
    struct KeptPeriod {
        QcnEntry period;
        // Taken at the start, so that the destructor decides by the mode the run began in. With a
        // single period the globals are left alone, because the run sets them to the values they
        // already had.
        bool several = TOSK::MOD.SLCMULTNOM != 0;
        KeptPeriod() {
            period.TIPO_NOM = GLO.TIPO_NOM.clip();
            period.CLASE_NOM = GLO.CLASE_NOM.clip();
            period.ANO = GLO.ANO.clip();
            period.MES = GLO.MES.clip();
            period.PERIODO = GLO.PRD.clip();
        }
        ~KeptPeriod() {
            if (several) posting::set_period_globals(period);
        }
    } kept;
    // The month and the payments of its periods held as the command holds them: never beside
    // another posting of the month nor an authorisation of those payments.
    std::vector<QcnEntry> periods;
    if (TOSK::MOD.SLCMULTNOM) {
        periods = GLO.QCN.entries();
    } else {
        QcnEntry e;
        e.TIPO_NOM = GLO.TIPO_NOM.clip();
        e.CLASE_NOM = GLO.CLASE_NOM.clip();
        e.ANO = GLO.ANO.clip();
        e.MES = GLO.MES.clip();
        e.PERIODO = GLO.PRD.clip();
        periods.push_back(e);
    }
    // Declared here at function level, so the locks outlive the run and its open tables. A refusal
    // fills the outcome's text and ends before the trace section begins.
    data::WriterLocks locks;
    if (take_process_locks(
            locks, "demla:WicContCHQ",
            payment_posting_locks(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(), periods),
            "CONTABILIZACION NO REALIZADA",
            g_last_contchq.refusal) != data::WriterLocks::Outcome::Taken) {
        g_last_contchq.failures = rt::failure_count() - failures_before;
        return;
    }
    rt::begin_trace_section("demla:WicContCHQ", WEP.USUARIO.clip());
    trace_line(std::string("Para el Proceso Demla:WicContCHQ - Contabilizacion de Cheques ") +
               rt::format_date(rt::today(), "@d6.") + " Multiples nominas " +
               std::to_string(static_cast<int>(TOSK::MOD.SLCMULTNOM)));
    trace_line("        El Usuario " + WEP.USUARIO.clip() + " De la Empresa " + GLO.EMPRESA.clip());
    // The size after the heading lines, so that growth at the end means the run itself wrote
    // something.
    const long size = rt::trace_file_size();
    if (external_library) {
        BAFU::WINSLCDLL();
    } else {
        // Opened for the whole run and declared before it, so the run is destroyed while its
        // tables are still open.
        rt::OpenedHere mcn(MCN), wdum(WDUM), chq(CHQ), chqt(CHQT), emp(EMP), bct(BCT), bcu(BCU),
            puc(PUC), cpc(CPC), cpr(CPR), vsy(VSY), mbc(MBC), mbcd(MBCD), fpf(FPF), ipf(IPF),
            ipfr(IPFR), vbc(VBC);
        ChqRun run(*this);
        run.debug = rt::to_number(param("Demla:WicContCHQ")) != 0;
        try {
            run.process();
        } catch (const rt::Halt&) {
            // A halt skips the normal end of the method, so the failures are counted here before
            // it goes on to the caller.
            g_last_contchq.failures = rt::failure_count() - failures_before;
            throw;
        }
    }
    g_last_contchq.failures = rt::failure_count() - failures_before;
    if (!is_web_host()) posting::open_trace_if_grown(size);
}

// The reference is to the one shared outcome, which the next accept overwrites; a caller that
// needs it for longer has to copy it.
const PaymentPosting& last_payment_posting() {
    return g_last_contchq;
}

}  // namespace DEMLA
