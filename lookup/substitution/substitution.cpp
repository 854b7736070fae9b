// The account of an accounting line after the substitution rules (CPS) of its
// concept-to-account rule: the restriction rows decide, through one count over the line's
// own table, whether the line is posted at all; the substitution rows then rebuild the
// account position by position from the line's data, in priority order.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/tables/ofi.h"
#include "data/tables/ogr.h"
#include "data/tables/wdum.h"
#include "lookup/substitution/call.h"
#include "lookup/toska.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace toska {

namespace {

// Counted in characters, not bytes. CPS.P_INI values 1 to 30 map to working[0] to working[29], and
// run() cuts the finished account to the same width.
constexpr std::size_t kWorkingWidth = 30;
// Caps how many positions one row can write: a row with LONGITUD 60 walks 40 positions at most, so
// an oversized length can't stretch the loop in replace().
constexpr long kValueWidth = 40;

// The characters of a text, one string each (a character may take several bytes).
std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // The lead byte gives the length of the character: "Ñ1" in UTF-8 is C3 91 31, so C3 takes
        // two bytes and 31 takes one, giving two strings. A stray continuation byte (80 to BF)
        // counts as one, so the loop still advances.
        std::size_t n = 1;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0xF0) {
            n = 4;
        } else if (b >= 0xE0) {
            n = 3;
        } else if (b >= 0xC0) {
            n = 2;
        }
        // A character cut off at the end of the text takes just the bytes that are left, so i ends
        // exactly at s.size().
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The rules (concept, account, rule number) whose restriction or substitution read found
// no CPS row during the current run: CPS keeps its reads during a run (no run writes it),
// so the same read would find none again. Each thread's tables read their own rows.
// The substitution rows a rule's read found are kept the same way, as read, so that each
// line of the rule walks them without sending the read again.
struct RulesWithoutRows {
    using Rule = std::tuple<std::string, std::string, std::int64_t>;
    unsigned long long run = 0;
    // Kept apart because the two reads differ: the restriction read leaves out rows whose
    // INDRESTRICCION is "No", so a rule can have no restriction rows and still have substitution
    // rows.
    std::set<Rule> restrictions, substitutions;
    std::map<Rule, std::vector<rt::RecordSnapshot>> substitution_rows;
    // The set for `which` of the run alive now; null outside a run.
    std::set<Rule>* of(bool restriction) {
        // The first call in a new run empties all three containers. Code that uses
        // substitution_rows must therefore call of() first, as substitutions() does, or it could
        // replay rows of an earlier run.
        const unsigned long long now = rt::kept_run_number();
        // With null the callers look nothing up and keep nothing, so outside a run the CPS
        // statement is sent at every call.
        if (now == 0) return nullptr;
        if (now != run) {
            run = now;
            restrictions.clear();
            substitutions.clear();
            substitution_rows.clear();
        }
        return restriction ? &restrictions : &substitutions;
    }
};
thread_local RulesWithoutRows t_without_rows;

// The switches every call reads, each read once while a run keeps its reads.
thread_local params::SiteParameter t_bank_cheques("Emp:Bco_Cheques",
                                                  "Validar Banco Forma Pago Cheque", "Afanumerica",
                                                  "N");
thread_local params::SiteParameter t_form_cheques("Emp:FPG_Cheques", "Forma Pago Cheque",
                                                  "Afanumerica", "");
// The value goes between parentheses into O_BUSCAGR in blank_cost_centre(); the empty default
// turns that check off.
thread_local params::SiteParameter t_blank_cost_centres(
    "Rst:CCostoBlank", "Variable de Restricciones para CCosto en Blanco", "Alfanumerica", "");

// Reverses characters(): the strings are put back in position order with nothing between them.
std::string joined(const std::vector<std::string>& chars) {
    std::string s;
    for (const auto& c : chars) s += c;
    return s;
}

// The column of a restriction row on the structure: the column each index names.
std::string structure_column(const std::string& index, const std::string& primario) {
    struct Column {
        const char* index;
        const char* column;
    };
    // Several indexes differ from their column, such as DEPTO for DPTO and SUCURSAL for SUC_CIA,
    // so an index can't be used as a column name directly. The index must arrive in upper case and
    // without trailing blanks.
    static const Column columns[] = {
        {"AREA", "AREA"},
        {"CCOSTO", "CCOSTO"},
        {"DEPTO", "DPTO"},
        {"GRUPO", "GRUPO"},
        {"SUBGRUPO", "SUBGRUPO"},
        {"SECCION", "SECCION"},
        {"UBICACION", "UBICACION"},
        {"NIVEL", "NIVEL"},
        {"DIVISION", "DIVISION"},
        {"SUBDIVISION", "SUBDIVISION"},
        {"PROYECTO", "PROYECTO"},
        {"OFICIO", "OFICIO"},
        {"SUCURSAL", "SUC_CIA"},
        {"TIPONOMINA", "TIPO_NOM"},
        {"CLASENOMINA", "CLASE_NOM"},
        {"RELACIONSINDICAL", "REL_SINDICAL"},
        {"RELACIONLABORAL", "REL_LABORAL"},
        {"CLASEEMPLEADO", "CLASE_EMP"},
        {"CONTRATOTRABAJO", "TP_CONTR"},
        {"PRODUCTO", "PRODUCTO"},
    };
    // Must come before the table search, which would give plain CCOSTO. The name already carries
    // its table, and restrictions() sees the dot and adds no prefix. DNOXM doesn't take this path
    // and compares DNOX.CCOSTO.
    if (index == "CCOSTO" && primario == "DNOX") return "DNOX.CODIGODIST";
    for (const auto& c : columns) {
        if (index == c.index) return c.column;
    }
    // An unknown index gives an empty name. restrictions() then skips the row's condition, though
    // the row has already been counted in NROCPS.
    return {};
}

// Works out the account of one line, with one object for each call, since the lists and NROCPS are
// filled without being reset. run() passes result first through restrictions() and then through
// substitutions(); an empty result means that the line isn't posted. For each substitution row,
// source_value() leaves its answer in CAMPO and ENCSUS, and replace() copies it into working. The
// table buffers (CCU, CPT, EMP, MLQ, LQD and others) are input and must hold the line before the
// call; some steps also change them.
struct Vercpsrt : SubstitutionCall {
    // The restriction pass.
    std::string FILTRADOCPS;  // the pending condition
    // Finished pieces of the WHERE clause, sorted by the concatenator that joined them. Once
    // either list has an entry, FILTRADOCPS stays empty.
    std::vector<std::string> AND_LIST, OR_LIST;
    // Counts the rows read, including those that give no condition. That tells a rule without
    // restrictions (0, the line goes on) from one whose rows gave nothing usable (above 0, the
    // line is dropped).
    long NROCPS = 0;
    bool counted = false;  // a count statement was sent

    // A failed CPS read stops the process, with the statement on the clipboard; the line
    // is then not posted.
    bool cps_failed(const std::string& sql) {
        full_sql_stop(sql);
        result.clear();
        return false;
    }

    // Groups the sources exactly as count_start() does. The two must change together, or a
    // condition would name a table that isn't in the FROM clause. Sources not listed, AMA among
    // them, fall to MLQ.
    std::string prefix() const {
        if (PRIMARIO == "EMP" || PRIMARIO == "RSV" || PRIMARIO == "DNOM") return "EMP.";
        if (PRIMARIO == "DNOX" || PRIMARIO == "DNOXM") return "DNOX.";
        if (PRIMARIO == "LQD") return "LQD.";
        if (PRIMARIO == "MUA") return "MUA.";
        return "MLQ.";
    }

    // Each text ends in WHERE, so a condition has to follow before identity(), which starts with
    // AND, is added.
    std::string count_start() const {
        if (PRIMARIO == "EMP" || PRIMARIO == "RSV" || PRIMARIO == "DNOM")
            return " SELECT COUNT(*) FROM EMP  WHERE ";
        if (PRIMARIO == "MUA") return " SELECT COUNT(*) FROM MUA  WHERE ";
        if (PRIMARIO == "DNOX" || PRIMARIO == "DNOXM") return " SELECT COUNT(*) FROM DNOX  WHERE ";
        if (PRIMARIO == "LQD") return " SELECT COUNT(*) FROM LQD  WHERE ";
        return " SELECT COUNT(*) FROM MLQ  WHERE ";
    }

    // The condition that names the line itself in its table.
    std::string identity() const {
        const auto q = [](std::string_view v) { return FNSQLFMT(rt::clip(v)); };
        if (PRIMARIO == "EMP" || PRIMARIO == "RSV" || PRIMARIO == "DNOM")
            return " AND (EMP.EMPLEADO = " + q(EMP.EMPLEADO.str()) + ")";
        if (PRIMARIO == "DNOX")
            return std::string(" AND ") + "(DNOX.CNSDNOM = " + q(EMP.EMPLEADO.str()) + " AND " +
                   " DNOX.CODIGODIST = " + q(CCOSTO) + ")";
        // Here CCOSTO holds both keys run together, so the columns are joined before comparing:
        // CNSDNOM 12 and CODIGODIST A5 match a CCOSTO of 12A5.
        if (PRIMARIO == "DNOXM")
            return std::string(" AND ") + "(DNOX.CNSDNOM " + data::concat_operator() +
                   " DNOX.CODIGODIST = " + q(CCOSTO) + ")";
        // No CNSMLQ is used for this source; the line is named by employee, payroll type and
        // class, year, month, cost centre and concept. Several movements can match, which is why
        // restrictions() tests for a count of at least 1 and not for exactly 1.
        if (PRIMARIO == "AMA") {
            std::string s = std::string(" AND ") + "(MLQ.EMPLEADO = " + q(EMP.EMPLEADO.str());
            const std::pair<const char*, std::string> pairs[] = {
                {" MLQ.TIPO_NOM = ", EMP.TIPO_NOM.str()},
                {" MLQ.CLASE_NOM = ", EMP.CLASE_NOM.str()},
                {" MLQ.ANO = ", GLO.ANO.str()},
                {" MLQ.MES = ", GLO.MES.str()},
                {" MLQ.CCOSTO = ", CCOSTO},
                {" MLQ.CONCEPTO = ", CPT.CONCEPTO.str()},
            };
            for (const auto& [column, value] : pairs) s += std::string(" AND ") + column + q(value);
            return s + ")";
        }
        if (PRIMARIO == "LQD")
            return std::string(" AND ") + "(LQD.EMPLEADO = " + q(EMP.EMPLEADO.str()) + " AND " +
                   " LQD.CNS_LQE = " + rt::num_text(LQE.CNS) + " AND " +
                   " LQD.CONCEPTO = " + q(CPT.CONCEPTO.str()) + ")";
        if (PRIMARIO == "MUA") return " AND (MUA.CNSMUA = " + q(rt::num_text(MUA.CNSMUA)) + ")";
        return " AND (MLQ.CNSMLQ = " + q(rt::num_text(MLQ.CNSMLQ)) + ")";
    }

    // Joins a condition to the previous one by the previous row's concatenator. Rows A (AND), B
    // (AND), C: A waits in FILTRADOCPS, B files "A AND B" in AND_LIST, and C is filed alone as a
    // second entry. If B carried OR instead, C would go to OR_LIST. A single row stays pending,
    // and restrictions() uses it from there.
    void file_condition(const std::string& condition, std::string& concatenator) {
        if (AND_LIST.empty() && OR_LIST.empty() && FILTRADOCPS.empty()) {
            FILTRADOCPS = condition;
        } else {
            // After a blank concatenator on row A, row B files nothing and clears A. With both
            // lists still empty, row C then starts over as the pending condition.
            if (concatenator == "AND") {
                AND_LIST.push_back(FILTRADOCPS.empty() ? condition
                                                       : FILTRADOCPS + " AND " + condition);
            } else if (concatenator == "OR") {
                OR_LIST.push_back(FILTRADOCPS.empty() ? condition
                                                      : FILTRADOCPS + " OR " + condition);
            }
            // Any other concatenator drops both conditions.
            FILTRADOCPS.clear();
        }
        // Read from the current row's buffer for use with the next condition, so it must be set
        // after the filing above. The concatenator of the last row has no effect.
        concatenator = rt::upper(CPS.CONCATENACON.clip());
        if (debugging())
            trace_line("    en Ver tipo " + condition + " LOC:FILTRADOCPS " + FILTRADOCPS);
    }

    // The entries "A AND B" and "C" with the joiner " AND " give "(  A AND B AND C )". An empty
    // list gives empty text, which the caller takes as no group at all.
    static std::string list_text(const std::vector<std::string>& list, const char* joiner) {
        if (list.empty()) return {};
        std::string s = "( ";
        for (std::size_t i = 0; i < list.size(); ++i) s += (i == 0 ? " " : joiner) + list[i];
        return s + " )";
    }

    // False when the process was stopped on a failed read.
    bool restrictions() {
        const RulesWithoutRows::Rule rule{CONCEPTO, CCU.CUENTA.str(), CCU.CNSCCU};
        // While debugging, the kept answers are bypassed, so the statement is built, traced and
        // sent for each line.
        std::set<RulesWithoutRows::Rule>* without = debugging() ? nullptr : t_without_rows.of(true);
        const bool none = without && without->count(rule) > 0;
        // As the read leaves it, past its last row.
        if (none) rt::set_error(rt::kNoRecordAvailable);
        std::string sql;
        if (!none) {
            // The order matters beyond priority: each row's concatenator links it to the row that
            // follows, so another order would build another condition.
            sql = " SELECT * FROM CPS  WHERE  CPS.CONCEPTO = " + FNSQLFMT(CONCEPTO) + " AND " +
                  " CPS.INDRESTRICCION <> " + FNSQLFMT("No") + " AND " +
                  " CPS.CUENTA = " + FNSQLFMT(CCU.CUENTA.str()) + " AND " +
                  " CPS.CNSCCU = " + rt::num_text(CCU.CNSCCU) +
                  " ORDER BY CPS.PRIORIDAD,CPS.CNSCPS";
        }
        if (debugging()) trace_line("FILTRADO CPS " + sql);
        if (!none && !CPS.send_sql(sql)) return cps_failed(sql);
        std::string concatenator;
        while (!none && CPS.next()) {
            // Counted before the kind and index are checked, so rows skipped below still count
            // towards the test for unusable restrictions.
            ++NROCPS;
            const std::string value = CPS.DATOINDICE.clip();
            const std::string kind = rt::upper(CPS.INDRESTRICCION.clip());
            std::string column;
            if (kind == "EMPLEADO") {
                column = prefix() + "EMPLEADO";
            } else if (kind == "ESTRUCTURA") {
                const std::string c = structure_column(rt::upper(CPS.INDICE.clip()), PRIMARIO);
                // A skipped row doesn't touch the concatenator, so the next usable row is joined
                // by that of the last usable one.
                if (c.empty()) continue;
                column = c.find('.') == std::string::npos ? prefix() + c : c;
            } else {
                continue;
            }
            // The two DIFERENTE forms give <>, and any other comparison gives =. For source MUA, a
            // row of kind EMPLEADO with DIFERENTE becomes MUA.EMPLEADO <> the value of DATOINDICE.
            const std::string comparison = rt::upper(CPS.TIPOCOMP.clip());
            const char* op =
                comparison == "DIFERENTE" || comparison == "DIFERENTE BLANCO" ? "<>" : "=";
            file_condition(column + " " + op + " " + FNSQLFMT(value), concatenator);
        }
        if (!none) {
            // next() ends the loop both at the last row and on a failure; the error code tells
            // them apart. This test must come before the insert, or a failed read would be
            // remembered as a rule without rows.
            if (rt::error_code() != rt::kNoRecordAvailable) return cps_failed(sql);
            if (NROCPS == 0 && without) without->insert(rule);
        }

        const std::string or_text = list_text(OR_LIST, " OR ");
        const std::string and_text = list_text(AND_LIST, " AND ");
        // With no rows at all, nothing happens here: result keeps its account and no count is
        // sent.
        if (FILTRADOCPS.empty() && or_text.empty() && and_text.empty()) {
            if (NROCPS > 0) {
                // Rows whose concatenators give no condition: the line is not posted.
                trace_line("");
                trace_line(" existe un error para la LOC:CUENTART " + result + " IN:CONCEPTO " +
                           CONCEPTO + " Revise CONCATENADORES  nrocps# " + rt::num_text(NROCPS));
                trace_line("");
                result.clear();
            }
        } else {
            // Either the pending condition or the lists supply the text, not both. When both lists
            // have entries, the OR group comes first and is joined to the AND group with AND, each
            // in its own parentheses. identity() then narrows the count to the line itself.
            std::string statement = count_start();
            if (!FILTRADOCPS.empty()) statement += " ( " + FILTRADOCPS + " )";
            if (!or_text.empty()) {
                statement += or_text;
                if (!and_text.empty()) statement += " AND " + and_text;
            } else {
                statement += and_text;
            }
            statement += identity();
            if (debugging()) trace_line("FILTRADO BUSCAR CONDICIONES CPS " + statement);
            if (DEBUG == 2) {
                rt::set_clipboard(statement);
                debug_stop(statement + " in:cpt " + CONCEPTO + " CCU:CUENTA " + CCU.CUENTA.clip());
            }
            counted = true;
            long count = 0;
            rt::OpenedHere wdum(WDUM);
            bool ok = WDUM.send_sql(statement);
            if (ok) {
                while (WDUM.next()) count = static_cast<long>(rt::to_long(WDUM.C1.clip()));
                ok = rt::error_code() == rt::kNoRecordAvailable;
            }
            if (!ok) {
                // The count could not be made: the line is left out, and the failure counted
                // for the posting to report.
                trace_line(" ERROR " + rt::error_text() + " WDUM " + rt::driver_message());
                trace_line(" LOC:FILTRADO " + statement + " LOC:FILTRADOCPS " + FILTRADOCPS);
                trace_line(" CONCEPTO " + CONCEPTO + " CCU:CUENTA " + CCU.CUENTA.clip());
                rt::count_failure();
                // A failure can come after a row has already set count, so it is put back to 0;
                // otherwise the test below could keep the account.
                count = 0;
            }
            if (count < 1) result.clear();
            if (debugging())
                trace_line(" TTLEMP# " + rt::num_text(count) + " CUENTA " + result +
                           " in:primario " + PRIMARIO);
        }

        // A distribution by structure per employee: the cost centre comes from the caller,
        // and the share's structure goes into the employee.
        if ((PRIMARIO == "DNOM" || PRIMARIO == "DNOX") && DNOM.TIPO.clip() == "MultipleEstEmp") {
            // Must stay after the count: for DNOX, identity() looks for the line by the CCOSTO the
            // call came in with. From here on, the substitution codes that read CCOSTO, such as C2
            // and TA, see the new value.
            CCOSTO = GLO.STRING.clip();
            // Copied when a count statement was sent, whatever its outcome; a rule without
            // restriction conditions leaves the employee's own structure in place. EMP isn't
            // restored here, so the copied values remain in its buffer after the call.
            if (counted) {
                EMP.AREA = DNOX.AREA.str();
                EMP.DPTO = DNOX.DPTO.str();
                EMP.CCOSTO = DNOX.CCOSTO.str();
                EMP.OFICIO = DNOX.OFICIO.str();
                EMP.GRUPO = DNOX.GRUPO.str();
                EMP.SUBGRUPO = DNOX.SUBGRUPO.str();
                EMP.UBICACION = DNOX.UBICACION.str();
                EMP.NIVEL = DNOX.NIVEL.str();
                EMP.SUC_CIA = DNOX.SUC_CIA.str();
                EMP.SECCION = DNOX.SECCION.str();
                if (debugging())
                    trace_line(" POR MULTIPLEESTEMP empleado " + EMP.EMPLEADO.clip() + " " +
                               EMP.AREA.clip() + " " + EMP.DPTO.clip() + " " + EMP.CCOSTO.clip() +
                               " " + EMP.OFICIO.clip());
            }
        }
        return true;
    }

    // A structure field of the line: of the payroll movement, the settlement line or the
    // employee, by source table.
    std::string structure_field(const char* name) const {
        // Sources other than MLQ and LQD, such as DNOX, MUA and AMA, read the employee's
        // structure.
        if (PRIMARIO == "MLQ") return MLQ.field_text(name);
        if (PRIMARIO == "LQD") return LQD.field_text(name);
        return EMP.field_text(name);
    }

    // Must name the same table that structure_field() reads, since ledger_code() passes the name
    // along with a code taken from there.
    const char* structure_table() const {
        return PRIMARIO == "MLQ" ? "MLQ" : PRIMARIO == "LQD" ? "LQD" : "EMP";
    }

    // The ledger code of a structure value.
    void ledger_code(std::string_view code, const char* index) {
        // A result of 1 means the code is taken from DTS; any other result reads DTX. An empty
        // ledger code clears ENCSUS, so the row leaves its positions as they were.
        const std::uint8_t x = O_TRAEDST_DTX(structure_table(), code, index);
        CAMPO = x == 1 ? DTS.COD_CONTABLE.clip() : DTX.COD_CONTABLE.clip();
        if (CAMPO.empty()) ENCSUS = false;
    }

    // A cost centre listed in "Rst:CCostoBlank" leaves the row's positions blank.
    void blank_cost_centre() {
        const std::string listed = rt::clip(t_blank_cost_centres.value());
        if (listed.empty()) return;
        // QTX is a shared queue: it is emptied first so that entries left by other work aren't
        // compared, and again at the end so that none are left behind.
        GLO.QTX.free();
        O_BUSCAGR("(" + listed + ")", 99);
        for (long i = 1; i <= GLO.QTX.records(); ++i) {
            GLO.QTX.get(i);
            if (rt::upper(rt::trim(GLO.QTX.buffer.TEXTO.str())) == rt::upper(rt::clip(CAMPO))) {
                // ENCSUS stays true, so replace() still runs and writes blanks. Clearing it too
                // would leave the old characters of the account standing.
                CAMPO.clear();
                break;
            }
        }
        GLO.QTX.free();
    }

    // The job's cost or expense share: the line's amounts prorated, or, without a share,
    // the line loses its account.
    void office_share(bool expense) {
        if (expense) CAMPO = CUENTA;
        OFI.clear();
        OFI.OFICIO = EMP.OFICIO.str();
        {
            rt::OpenedHere ofi(OFI);
            if (!OFI.get(OFI.OFILLAVE)) OFI.clear();  // a missing job reads as zeros
        }
        const double share = expense ? OFI.PORC2 : OFI.PORC1;
        if (share <= 0) {
            clear_working();
            result.clear();
            ENCSUS = false;
            return;
        }
        CAMPO = CCU.CUENTA.clip();
        const std::string kind = rt::upper(CCU.IDF_PRV.clip());
        // For these three kinds the amounts aren't touched; just the account is taken from the
        // rule.
        if (kind == "A" || kind == "S" || kind == "P") return;
        if (kind == "L") {
            // The amounts are changed in the table buffer itself, so whoever reads LQD after the
            // call gets the share: with 60 percent, a VALOR of 1000 becomes 600.
            LQD.VALOR = LQD.VALOR * share / 100;
            LQD.HORAS = LQD.HORAS * share / 100;
        } else {
            MLQ.VALOR = MLQ.VALOR * share / 100;
            MLQ.HORAS = MLQ.HORAS * share / 100;
            MLQ.BASE = MLQ.BASE * share / 100;
            MLQ.POR_BASE = MLQ.POR_BASE * share / 100;
        }
    }

    // Expects CAMPO empty and ENCSUS true, as substitution_row() sets them. A branch that finds no
    // value must clear ENCSUS to keep the positions as they are; an empty CAMPO with ENCSUS still
    // true blanks them.
    void source_value(const std::string& code) {
        if (code == "RT") {
            // Wipes all 30 positions, including those written by rows of earlier priority, before
            // the rule's own account is laid in.
            clear_working();
            CAMPO = CCU.CUENTA.clip();
        } else if (code == "O1" || code == "O2") {
            office_share(code == "O2");
        } else if (code == "C1" || code == "C2") {
            // Cut before the blank check, so the list is compared with the shortened code: with
            // LONGITUD 4, cost centre 123456 is looked up as 1234. A negative LONGITUD counts as
            // 0.
            CAMPO = rt::fit_at_most(code == "C1" ? EMP.CCOSTO.clip() : rt::clip(CCOSTO),
                                    static_cast<std::size_t>(std::max<long>(CPS.LONGITUD, 0)));
            blank_cost_centre();
        } else if (code == "GR") {
            source_accounting_group(*this);
        } else if (code == "C3") {
            source_concept_cost_centre(*this);
        } else if (code == "TA") {
            ledger_code(CCOSTO, "Ccosto");
        } else if (code == "CV") {
            CAMPO = rt::clip(VARCPTGEN(CONCEPTO, "No", "No", "Sufijo"));
            if (CAMPO.empty()) {
                ENCSUS = false;
                if (debugging())
                    trace_line(" Cps Gr No encontrado  empleado " + EMP.EMPLEADO.clip() +
                               " concepto " + CONCEPTO + " Variable Sufijo");
            }
        } else if (code == "EM") {
            CAMPO = EMP.EMPLEADO.clip();
        } else if (code == "AR") {
            CAMPO = structure_field("AREA");
        } else if (code == "NO") {
            // Both parts lose their trailing blanks first, so type "01" and class "2" give "012"
            // with no gap.
            CAMPO = EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip();
        } else if (code == "DE") {
            CAMPO = structure_field("DPTO");
        } else if (code == "RE") {
            CAMPO = structure_field("REL_LABORAL");
        } else if (code == "SI") {
            CAMPO = structure_field("REL_SINDICAL");
        } else if (code == "UB") {
            CAMPO = structure_field("UBICACION");
        } else if (code == "C4") {
            CAMPO = structure_field("GRUPO");
        } else if (code == "C5") {
            // For RSV the value is the cost centre passed by the caller, not a structure field.
            CAMPO = PRIMARIO == "RSV" ? rt::clip(CCOSTO) : structure_field("SUBGRUPO");
        } else if (code == "C6") {
            CAMPO = structure_field("SECCION");
        } else if (code == "C7") {
            CAMPO = structure_field("NIVEL");
        } else if (code == "C8") {
            CAMPO = structure_field("SUC_CIA");
        } else if (code == "FO") {
            source_payment_form(*this);
        } else if (code == "AG") {
            // A constant taken from the row itself; nothing about the line is looked up.
            CAMPO = CPS.AGRUPACION.clip() + CPS.DATO.clip();
        } else if (code == "DA") {
            OGR.clear();
            // The OFICIO key field is filled with the employee's code here, not with a job code.
            OGR.OFICIO = EMP.EMPLEADO.clip();
            OGR.AGRUPACION = CPS.AGRUPACION.clip();
            rt::OpenedHere ogr(OGR);
            if (!OGR.get(OGR.OGRLLAVE_AGRUPACION)) {
                // Three outcomes: no OGR record leaves the positions alone; a record whose DATO
                // equals the row's writes that DATO; a record with another DATO leaves CAMPO empty
                // with ENCSUS true, which blanks the positions.
                ENCSUS = false;
            } else if (OGR.DATO.clip() == CPS.DATO.clip()) {
                CAMPO = OGR.DATO.clip();
            }
        } else if (code == "DV") {
            CAMPO = structure_field("DIVISION");
        } else if (code == "SV") {
            CAMPO = structure_field("SUBDIVISION");
        } else if (code == "CD") {
            ledger_code(structure_field("DIVISION"), "Division");
        } else if (code == "CP") {
            ledger_code(structure_field("PROYECTO"), "Proyecto");
        }
        // Any other code: an empty value, found, blanks the row's positions.
    }

    // The row's value written into the working account from its first position; positions
    // outside the account's 30 are not written.
    void replace() {
        const long length = std::min<long>(CPS.LONGITUD, kValueWidth);
        if (length <= 0) return;
        std::vector<std::string> value = characters(CAMPO);
        for (long i = 0; i < length; ++i) {
            // With P_INI 5, LONGITUD 4 and the value "12", positions 5 and 6 get 1 and 2, and
            // positions 7 and 8 get blanks, so a short value also erases what stood there. With
            // P_INI 29, the same length writes just 29 and 30.
            const long position = CPS.P_INI + i;  // from 1
            if (position < 1 || position > static_cast<long>(kWorkingWidth)) continue;
            working[static_cast<std::size_t>(position - 1)] =
                i < static_cast<long>(value.size()) ? value[static_cast<std::size_t>(i)] : " ";
        }
    }

    // One substitution row in CPS's buffer written into the working account.
    void substitution_row() {
        CAMPO.clear();
        // Starts as found, so a row is left out only when its source reports a miss and CAMPO is
        // also empty.
        ENCSUS = true;
        source_value(rt::upper(CPS.VARIABLE_.clip()));
        CAMPO = rt::fit_at_most(CAMPO, static_cast<std::size_t>(std::max<long>(CPS.LONGITUD, 0)));
        if (!rt::clip(CAMPO).empty() || ENCSUS) {
            replace();
        } else {
            if (debugging())
                trace_line(" Cps Cuenta No reemplazada  empleado " + EMP.EMPLEADO.clip() +
                           " concepto " + MLQ.CONCEPTO.clip() + " CCosto " + CCOSTO);
        }
        if (debugging())
            trace_line(" CAMPO " + CAMPO + " wEncSus# " + (ENCSUS ? "1" : "0") + " CPS:P_INI " +
                       rt::num_text(CPS.P_INI) + " CPS:Longitud " + rt::num_text(CPS.LONGITUD) +
                       " in:PRIMARIO " + PRIMARIO);
    }

    bool substitutions() {
        // Padded with blanks so that a row can write beyond the end of a short account.
        const std::string fixed = rt::fit_fixed(result, kWorkingWidth);
        const RulesWithoutRows::Rule rule{CONCEPTO, CCU.CUENTA.str(), CCU.CNSCCU};
        // This call also drops what an earlier run kept, so it must come before substitution_rows
        // is searched.
        std::set<RulesWithoutRows::Rule>* without =
            debugging() ? nullptr : t_without_rows.of(false);
        const bool none = without && without->count(rule) > 0;
        if (none) {
            // No row rewrites a position: the account is the working one as it started.
            rt::set_error(rt::kNoRecordAvailable);
            // Gives the same account as walking zero rows would, without splitting the text into
            // characters and joining it again.
            const std::string account = rt::clip(fixed);
            if (!account.empty()) result = account;
            return true;
        }
        working = characters(fixed);
        // The rows this run read for the rule already: each into the buffer as its read
        // lands it, the read's end as it leaves the buffer and the error state.
        std::vector<rt::RecordSnapshot>* kept_rows = nullptr;
        if (without && !none) {
            if (auto it = t_without_rows.substitution_rows.find(rule);
                it != t_without_rows.substitution_rows.end()) {
                kept_rows = &it->second;
            }
        }
        if (kept_rows) {
            for (const rt::RecordSnapshot& row : *kept_rows) {
                // source_value() and replace() read their instructions from CPS's buffer, so each
                // kept row must be back in it before it is processed. The rows are kept rather
                // than the resulting account, because their values depend on the line.
                CPS.restore(row);
                rt::clear_error();
                substitution_row();
            }
            rt::set_error(rt::kNoRecordAvailable);
        } else {
            std::string sql;
            if (!none) {
                sql = " SELECT * FROM CPS  WHERE  CPS.CONCEPTO = " + FNSQLFMT(CONCEPTO) + " AND " +
                      " CPS.CUENTA = " + FNSQLFMT(CCU.CUENTA.str()) + " AND " +
                      " CPS.CNSCCU = " + FNSQLFMT(rt::num_text(CCU.CNSCCU)) +
                      " ORDER BY CPS.PRIORIDAD,CPS.CNSCPS";
            }
            if (!none && !CPS.send_sql(sql)) return cps_failed(sql);
            std::vector<rt::RecordSnapshot> read;
            while (!none && CPS.next()) {
                // Taken before the row is processed, so the kept copy is the row as read. Outside
                // a run, and while debugging, nothing is collected.
                if (without) read.push_back(CPS.snapshot());
                substitution_row();
            }
            if (!none) {
                // Returns before anything is kept, so rows from a read that broke off aren't
                // replayed as if they were the whole rule.
                if (rt::error_code() != rt::kNoRecordAvailable) return cps_failed(sql);
                if (read.empty() && without) without->insert(rule);
                if (!read.empty()) t_without_rows.substitution_rows.emplace(rule, std::move(read));
            }
        }
        // Trailing blanks go, but blanks between written positions stay part of the account. If
        // nothing but blanks remains, result stays as it stands.
        const std::string account = rt::clip(joined(working));
        if (!account.empty()) {
            result = account;
        } else {
            if (debugging())
                trace_line(" FINAL VARIABLE EN EL CPS,  CONCEPTO " + CPS.CONCEPTO.clip() +
                           " VARIABLE " + CPS.VARIABLE_.clip() + " LOC:CUENTART " + result);
        }
        return true;
    }

    std::string run() {
        BCO_CHEQUES = rt::fit_at_most(t_bank_cheques.value(), 5);
        FPG_CHEQUES = rt::fit_at_most(t_form_cheques.value(), 16);
        result = CUENTA;
        if (debugging()) {
            trace_line("");
            trace_line("--INICIO O_VERCPSRT CUENTA " + CUENTA + " in:PRIMARIO " + PRIMARIO);
        }
        rt::OpenedHere cps(CPS);
        // Treasury lines are never restricted.
        if (PRIMARIO != "TESORERIA" && !restrictions()) return result;
        if (result.empty()) return result;
        if (!substitutions()) return result;
        result = rt::fit_at_most(result, kWorkingWidth);
        if (debugging()) {
            trace_line(" RETORNANDO CUENTA " + result);
            trace_line(" ");
        }
        return result;
    }
};

}  // namespace

void SubstitutionCall::clear_working() {
    // Besides blanking, this sets the size to exactly 30 one-character entries, whatever the size
    // was before.
    working.assign(kWorkingWidth, " ");
}

}  // namespace toska

// Returns the rebuilt account, at most 30 wide, or empty text when the line isn't to be posted.
// The last parameter has no name and isn't used.
std::string O_VERCPSRT(std::string_view concept_code, std::string_view account,
                       std::string_view cost_centre, std::uint8_t use_payroll,
                       std::string_view side, std::string_view account_type,
                       std::uint8_t integral_salary, std::uint8_t bank, std::string_view source,
                       std::uint8_t debug, std::int32_t) {
    toska::Vercpsrt v;
    v.CONCEPTO = rt::clip(concept_code);
    v.CUENTA = rt::clip(account);
    v.CCOSTO = rt::clip(cost_centre);
    v.USA_NOMINA = use_payroll;
    v.LADO = std::string(side);
    v.TP_CTA = std::string(account_type);
    v.SALIN = integral_salary;
    v.BANCO = bank;
    // Upper case is required, since the source tests compare exactly: "mlq" would otherwise miss
    // structure_field()'s test and read the employee's structure instead of the movement's.
    v.PRIMARIO = rt::upper(rt::clip(source));
    v.DEBUG = debug;
    return v.run();
}
