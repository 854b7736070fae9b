// The monthly balance of one movement's article rebuilt from the movements of its month:
// for the current period (SALDOART) or for a warehouse and period the caller names
// (SALDOARTAB).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/inventory.h"
#include "common/inventory/balance_rules.h"
#include "common/inventory/rows.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/mvm.h"
#include "data/tables/sai.h"
#include "data/tables/tra.h"
#include "data/tables/trc.h"
#include "data/tables/trr.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using inventory::BalanceKey;
using inventory::stop_call;

// Rebuilds one monthly SAI row from the MVM rows of its month and passes the resulting cost on to
// the article. run holds the article, loads the transaction types and structure indices, then
// fills key, VALOR and TIPO from the movement or, for a change, first from its previous values;
// either way rebuild follows. There the order matters: dimensions filtered, opening taken from the
// latest earlier balance, the month's row found or added, movements replayed, totals saved. The
// steps share key, r and the SAI and MVM buffers, so a step that reads another row changes what
// the next one sees.
struct ArticleBalance {
    // One flag picks both the statements built here and the rule variant held in r, so the two
    // stay in agreement.
    explicit ArticleBalance(bool by_warehouse)
        : ab(by_warehouse), r(by_warehouse ? inventory::kSaldoartab : inventory::kSaldoart) {}
    bool ab;  // SALDOARTAB
    inventory::BalanceRules r;
    bool tracing = false;
    bool by_cost_centre = true;  // "SAI:Saldos_Costo" "S"
    std::uint8_t action = 0;
    // Matters only to SALDOART's direct adjustment of EXIST in rebuild: 1 applies the movement
    // with its own sign, the other two values with the opposite one.
    int mode = 1;  // 1 apply, 3 reverse a deletion, 9 reverse the previous values
    std::string company, warehouse, year, month, op;
    // The dimensions that identify the balance. structure_filter blanks the ones the movement's
    // type does not use, so the later steps must read key and not the movement's own fields.
    BalanceKey key;
    // Quantity of the movement in hand, unsigned by side: TIPO says whether it is a debit ("DB")
    // or not.
    double VALOR = 0;
    std::string TIPO;
    std::string grupoart, subgrupoart;                        // the movement's (SALDOARTAB)
    std::map<std::string, inventory::TransactionType> types;  // LQTRA
    std::vector<std::string> trc_indices;                     // LQTRC
    // Filled once, for SALDOARTAB only. Rows added during the call do not appear here, which is
    // why a search that finds nothing goes on to ask the database.
    std::vector<rt::RecordSnapshot> lqsai;                    // LQSAI
    // 0 stands for "not found yet". current_balance resets it at each rebuild, because a changed
    // movement can touch two different balances.
    std::int32_t CNSSAI = 0;

    void trace(const std::string& text) const {
        if (tracing) trace_line(text);
    }
    // Does not return: stop_call throws, and in_article_unit catches that and rolls the statements
    // back. Call it only from code that runs inside such a unit.
    [[noreturn]] void refused(const std::string& table, bool numbered = false) const {
        stop_call(table + " " + (numbered ? rt::num_text(rt::error_code()) + " " : "") +
                  rt::error_text() + " " + rt::driver_message());
    }

    // ---- the work queues ----
    void load_types(const RowQueue& given) {
        if (given.records() > 0) {
            for (const rt::RecordSnapshot& row : given.entries()) {
                inventory::TransactionType t = inventory::transaction_type_of(row);
                types.emplace(t.trans, t);
            }
            return;
        }
        std::string why;
        if (!inventory::load_transaction_types(types, why)) stop_call(why);
    }
    void load_indices(const RowQueue& given) {
        if (given.records() > 0) {
            for (const rt::RecordSnapshot& row : given.entries()) {
                trc_indices.push_back(inventory::row_text(TRC, row, "INDICE"));
            }
            return;
        }
        rt::OpenedHere trc(TRC);
        const std::string statement =
            "SELECT * FROM TRC  WHERE TRC.COMPANIA    = " + FNSQLFMT(GLO.CIAUSR.clip());
        trace(" FILTRADO TRC " + statement);
        if (!TRC.send_sql(statement)) refused("TRC");
        while (TRC.next()) trc_indices.push_back(TRC.INDICE.clip());
        // next() gives false at the end of the rows and on an error alike, so the code tells them
        // apart. A list cut short would drop dimensions from the key and lead to another balance.
        if (rt::error_code() != rt::kNoRecordAvailable) refused("TRC");
    }
    void load_balances(const RowQueue& given) {
        if (given.records() > 0) {
            lqsai = given.entries();
            return;
        }
        // Takes the article's rows of the warehouse for all periods and dimensions; same_balance
        // and row_period choose among them later. Only the article now in MVM is covered, so the
        // previous article of a change is found by statement instead.
        const std::string statement =
            "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(company) + " AND " +
            "SAI.BODEGA = " + FNSQLFMT(warehouse) + " AND " +
            "SAI.ARTICULO = " + FNSQLFMT(MVM.ARTICULO.clip());
        trace(" CARGANDO SAI " + statement);
        if (!SAI.send_sql(statement)) refused("SAI");
        while (SAI.next()) lqsai.push_back(SAI.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) refused("SAI");
    }

    // ---- statements ----
    std::string dimension_conditions() const {
        // Must name the same dimensions as same_balance and the MVM statement in movement_pass, or
        // a balance would be found by one key and filled from the movements of another. SALDOART
        // compares the cost centre in every case, SALDOARTAB only while by_cost_centre holds.
        std::string s = "SAI.ARTICULO = " + FNSQLFMT(key.article) +
                        " AND SAI.UBICACION = " + FNSQLFMT(key.UBICACION);
        if (!ab) s += " AND SAI.CCOSTO = " + FNSQLFMT(key.CCOSTO);
        s += " AND SAI.AREA = " + FNSQLFMT(key.AREA) + " AND SAI.DPTO = " + FNSQLFMT(key.DPTO) +
             " AND SAI.GRUPO = " + FNSQLFMT(key.GRUPO) +
             " AND SAI.SUBGRUPO = " + FNSQLFMT(key.SUBGRUPO) +
             " AND SAI.SECCION = " + FNSQLFMT(key.SECCION) +
             " AND SAI.LOTENROINTERNO = " + FNSQLFMT(key.batch);
        if (ab && by_cost_centre) s += " AND SAI.CCOSTO = " + FNSQLFMT(key.CCOSTO);
        return s;
    }
    std::string head() const {
        return "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(company) + " AND " +
               "SAI.BODEGA = " + FNSQLFMT(warehouse) + " AND ";
    }
    std::string period_statement(const std::string& y, const std::string& m) const {
        // op joins the two columns into one text, so year 2024 and month 03 are compared as
        // 202403. The month needs its leading zero for the texts to sort by date.
        if (ab) {
            return head() + "SAI.ANO " + op + " SAI.MES = " + FNSQLFMT(y + m) + " AND " +
                   dimension_conditions();
        }
        return head() + "SAI.ANO = " + FNSQLFMT(y) + " AND SAI.MES = " + FNSQLFMT(m) + " AND " +
               dimension_conditions();
    }

    // ---- one balance ----
    void structure_filter() {
        std::vector<std::string> linked;
        // An index is linked when TRR has a row for the company, this transaction type and the
        // index. With a blank type nothing is looked up, and keep_linked_dimensions then leaves
        // the key untouched.
        if (!rt::clip(key.trans).empty()) {
            rt::OpenedHere trr(TRR);
            for (const std::string& index : trc_indices) {
                TRR.clear();
                TRR.COMPANIA = GLO.CIAUSR.clip();
                TRR.TRANS = rt::clip(key.trans);
                TRR.INDICE = rt::clip(index);
                if (TRR.get(TRR.TRRLLAVE)) linked.push_back(index);
            }
        }
        inventory::keep_linked_dimensions(key, linked);
        trace(" LOC:TRANS " + key.trans);
    }
    // The in-memory counterpart of dimension_conditions, comparing trimmed values without regard
    // to case.
    bool same_balance(const rt::RecordSnapshot& row) const {
        auto eq = [&](const char* field, const std::string& value) {
            return rt::upper(inventory::row_text(SAI, row, field)) == rt::upper(rt::clip(value));
        };
        return eq("COMPANIA", company) && eq("BODEGA", warehouse) && eq("ARTICULO", key.article) &&
               eq("UBICACION", key.UBICACION) && eq("AREA", key.AREA) && eq("DPTO", key.DPTO) &&
               eq("GRUPO", key.GRUPO) && eq("SUBGRUPO", key.SUBGRUPO) &&
               eq("SECCION", key.SECCION) && eq("LOTENROINTERNO", key.batch) &&
               (!by_cost_centre || eq("CCOSTO", key.CCOSTO));
    }
    // Year and month as one text that sorts by date, in the form the statements compare.
    std::string row_period(const rt::RecordSnapshot& row) const {
        return rt::upper(inventory::row_text(SAI, row, "ANO") +
                         inventory::row_text(SAI, row, "MES"));
    }
    // Sets the opening figures of the month from the latest balance before it, which need not be
    // the month just before: with rows for 202401 and 202403, a rebuild of 202403 opens from
    // 202401.
    void earlier_balance() {
        r.Q_INICIAL = 0;
        if (ab) {
            std::vector<const rt::RecordSnapshot*> sorted;
            for (const rt::RecordSnapshot& row : lqsai) sorted.push_back(&row);
            std::stable_sort(sorted.begin(), sorted.end(),
                             [&](auto* a, auto* b) { return row_period(*a) > row_period(*b); });
            for (const rt::RecordSnapshot* row : sorted) {
                // The rows run from the latest period back, so the first match that is strictly
                // earlier is the one wanted. The month's own row must not match, or the month
                // would open with its own movements already in it.
                if (same_balance(*row) && row_period(*row) < rt::upper(year + month)) {
                    r.earlier(true, inventory::row_number(SAI, *row, "Q_INICIAL"),
                              inventory::row_number(SAI, *row, "EXIST"),
                              inventory::row_number(SAI, *row, "COSTO"),
                              inventory::row_number(SAI, *row, "COSTO_I"));
                    trace(" ANTES LOC:Q_INICIAL = " + rt::num_text(r.Q_INICIAL));
                    return;
                }
            }
        }
        // SALDOART comes here each time, SALDOARTAB when none of its loaded rows matched. The
        // descending order puts the latest earlier balance first, so a single row is read.
        const std::string statement =
            head() + "SAI.ANO " + op + " SAI.MES < " + FNSQLFMT(year + month) + " AND " +
            dimension_conditions() +
            (ab ? " ORDER BY SAI.ANO DESC, SAI.MES DESC" : " ORDER BY ANO DESC,MES DESC");
        trace(" ANTES " + statement);
        if (!SAI.send_sql(statement)) refused("SAI", ab);
        const bool found = SAI.next();
        if (!found && rt::error_code() != rt::kNoRecordAvailable) refused("SAI", ab);
        // When nothing was found, earlier puts zeros in place of the four values, so what SAI's
        // buffer still holds is not used.
        r.earlier(found, SAI.Q_INICIAL, SAI.EXIST, SAI.COSTO, SAI.COSTO_I);
        trace(" ANTES QINISAI$ " + rt::num_text(r.QINISAI) + " QFINSAI$ " +
              rt::num_text(r.QFINSAI) + " CFINSAI$ " + rt::num_text(r.CFINSAI) + " LOC:Q_INICIAL " +
              rt::num_text(r.Q_INICIAL));
    }
    // The period's row into SAI's buffer; false when there is none.
    bool find_period_row(const std::string& y, const std::string& m, const char* label) {
        const std::string statement = period_statement(y, m);
        trace(std::string(label) + statement);
        if (!SAI.send_sql(statement)) refused("SAI", ab);
        if (SAI.next()) return true;
        if (rt::error_code() != rt::kNoRecordAvailable) refused("SAI", ab);
        return false;
    }
    void add_row(const std::string& y, const std::string& m, double q_inicial, double costo_i) {
        // The buffer may hold a row read a moment ago; without clearing it, fields not assigned
        // below, such as EXIST and COSTO, would be copied into the new balance.
        SAI.clear();
        SAI.COMPANIA = company;
        SAI.BODEGA = warehouse;
        SAI.ANO = y;
        SAI.MES = m;
        SAI.ARTICULO = key.article;
        SAI.UBICACION = key.UBICACION;
        SAI.CCOSTO = key.CCOSTO;
        SAI.AREA = key.AREA;
        SAI.DPTO = key.DPTO;
        SAI.GRUPO = key.GRUPO;
        SAI.SUBGRUPO = key.SUBGRUPO;
        SAI.SECCION = key.SECCION;
        // Created with its batch, so that the searches by batch find it again.
        SAI.LOTENROINTERNO = key.batch;
        if (ab) {
            SAI.GRUPOART = grupoart;
            SAI.SUBGRUPOART = subgrupoart;
        }
        SAI.Q_INICIAL = q_inicial;
        SAI.COSTO_I = costo_i;
        if (!SAI.add()) stop_call(rt::error_text() + " " + rt::driver_message());
    }
    // The current balance into SAI's buffer; false when a deletion finds none.
    bool current_balance() {
        if (!ab) {
            if (find_period_row(year, month, " AHORA ")) return true;
            // A deletion has nothing to take from a balance that does not exist, so no empty row
            // is created for it and rebuild ends.
            if (action == 3) return false;
            add_row(year, month, 0, 0);
            return true;
        }
        CNSSAI = 0;
        // The loaded rows are tried first, then the database, and a row is added only when both
        // have none.
        for (const rt::RecordSnapshot& row : lqsai) {
            if (same_balance(row) && row_period(row) == rt::upper(year + month)) {
                CNSSAI = static_cast<std::int32_t>(inventory::row_number(SAI, row, "CNSSAI"));
                break;
            }
        }
        if (CNSSAI == 0 && find_period_row(year, month, " BUSCAR SAI ")) CNSSAI = SAI.CNSSAI;
        if (CNSSAI == 0) {
            if (action == 3) return false;
            // The number is the one the insert returns.
            add_row(year, month, 0, 0);
            CNSSAI = SAI.CNSSAI;
        }
        // Read again by number so that put works on the table's full current row, whichever way
        // the number was found. If that row is gone the result is false and rebuild stops there.
        SAI.clear();
        SAI.CNSSAI = CNSSAI;
        return SAI.get(SAI.SAILLAVE0);
    }

    // Replays the month's movements in order through r, rewriting the cost of re-pricing types on
    // the way. SAI's buffer must hold the month's balance row, since the conditions are taken from
    // it. Leaves MVM's buffer on another row; run puts it back.
    void movement_pass() {
        trace(" inicia Movimiento PARA " + SAI.ARTICULO.clip() + " WQSAI$ " +
              rt::num_text(r.WQSAI) + " uBICACION = " + SAI.UBICACION.clip() +
              " CCOSTO = " + SAI.CCOSTO.clip() + " AREA = " + SAI.AREA.clip());
        r.mvmq = 0;
        r.F_ULTTRANS = rt::no_date;
        std::string statement =
            "SELECT * FROM MVM WHERE MVM.COMPANIA = " + FNSQLFMT(SAI.COMPANIA.clip()) +
            " AND MVM.BODEGA = " + FNSQLFMT(SAI.BODEGA.clip()) +
            " AND MVM.ANO = " + FNSQLFMT(SAI.ANO.clip()) +
            " AND MVM.MES = " + FNSQLFMT(SAI.MES.clip()) +
            " AND MVM.ARTICULO = " + FNSQLFMT(SAI.ARTICULO.clip()) +
            " AND MVM.UBICACION = " + FNSQLFMT(SAI.UBICACION.clip());
        if (!ab) statement += " AND MVM.CCOSTO = " + FNSQLFMT(SAI.CCOSTO.clip());
        statement += " AND MVM.AREA = " + FNSQLFMT(SAI.AREA.clip()) +
                     " AND MVM.DPTO = " + FNSQLFMT(SAI.DPTO.clip()) +
                     " AND MVM.GRUPO = " + FNSQLFMT(SAI.GRUPO.clip()) +
                     " AND MVM.SUBGRUPO = " + FNSQLFMT(SAI.SUBGRUPO.clip()) +
                     " AND MVM.SECCION = " + FNSQLFMT(SAI.SECCION.clip()) +
                     " AND MVM.LOTENROINTERNO = " + FNSQLFMT(SAI.LOTENROINTERNO.clip());
        if (ab && by_cost_centre) statement += " AND MVM.CCOSTO = " + FNSQLFMT(SAI.CCOSTO.clip());
        // The order decides the average each exit gets. With entries of 10 at 100 and 10 at 200,
        // an exit between them is priced at 100 and one after both at 150.
        statement +=
            " ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.ANO,MVM.MES,MVM.ARTICULO,"
            "MVM.F_TRANS,MVM.CRONOLOGIA,MVM.TRANS,MVM.CNSMVM";
        if (ab) trace(" ************************* ");
        trace(" Verifica MVM " + statement);
        rt::OpenedHere mvm(MVM);
        if (!MVM.send_sql(statement)) refused("MVM", true);
        while (MVM.next()) {
            ++r.MVT0;
            if (MVM.F_TRANS > r.F_ULTTRANS) r.F_ULTTRANS = MVM.F_TRANS;
            const std::string code = rt::upper(MVM.TRANS.clip());
            const auto it = types.find(code);
            if (it == types.end()) {
                trace(std::string(ab ? " Transaccion " : " transaccion ") + MVM.TRANS.clip() +
                      " No encontrada para articulo " + MVM.ARTICULO.clip());
                rt::clear_error();
                break;
            }
            const inventory::TransactionType& t = it->second;
            // Counted before the cost filter, so a movement of a type outside SAI:Trans_Costo
            // still changes the month's quantity while leaving the average alone.
            r.count(t, MVM.Q_MVMES);
            if (!r.admitted_to_cost(MVM.TRANS.clip())) continue;
            // Comes before apply, so the movement is priced at the average of what preceded it,
            // and apply then works with the rewritten cost. The row is written only when reprice
            // reports a change.
            if (t.reprices && r.reprice(MVM.Q_MVMES, MVM.COSTO, MVM.COSTO_TOTAL)) {
                if (!MVM.put()) refused("MVM", true);
                trace(" Recalcula Costo " + MVM.ARTICULO.clip() + " WQSAI$ = " +
                      rt::num_text(r.WQSAI) + " WCOSTORSAI$ = " + rt::num_text(r.WCOSTORSAI) +
                      " WCOSTOPROSAI$ = " + rt::num_text(r.WCOSTOPROSAI));
            }
            r.apply(t, MVM.Q_MVMES, MVM.COSTO, MVM.COSTO_TOTAL);
            trace(" Del Movimiento ANO " + MVM.ANO.clip() + " MES " + MVM.MES.clip() +
                  " ARTICULO " + MVM.ARTICULO.clip() + " F_TRANS " + trace_date(MVM.F_TRANS) +
                  " mvm:q_mvmes " + rt::num_text(MVM.Q_MVMES) + " MVM:COSTO_TOTAL " +
                  rt::num_text(MVM.COSTO_TOTAL) + " costSAI$ " + rt::num_text(r.costSAI) +
                  " WCOSTORSAI$ " + rt::num_text(r.WCOSTORSAI) + " WQSAI$ " +
                  rt::num_text(r.WQSAI) + " trans " + MVM.TRANS.clip() + " LQTRA:db_cr " + t.db_cr +
                  " LQTRA:AFEC_COSTO " + t.afec_costo + " mvmq$ " + rt::num_text(r.mvmq));
        }
        // Code 0 is accepted as well because the exit on a type not found clears the error before
        // leaving the loop.
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) {
            refused("MVM", true);
        }
        if (ab) trace(" MVT0# " + rt::num_text(r.MVT0));
        // A balance whose only movement was deleted, or moved to another balance, would otherwise
        // keep its old quantity and cost.
        if (r.MVT0 == 0) {
            SAI.EXIST = 0;
            SAI.COSTO = 0;
            if (!SAI.put()) refused("SAI");
            if (ab) trace(" MODIFICANDO SAI CON EXISTENCIA Y COSTO EN CERO ");
        }
    }

    // Runs the whole sequence for the balance described by key. Each put relies on SAI's buffer
    // still holding the month's row, which is why the next month is read only after everything
    // needed from this one is computed.
    void rebuild() {
        structure_filter();
        earlier_balance();
        if (!current_balance()) return;
        // EXIST is the net movement of the month, not the stock, which is Q_INICIAL + EXIST. A
        // debit of 5 adds 5 when applied and takes 5 away when reversed. The total of the replay
        // replaces this figure below when W_afe is above 0.
        if (!ab) {
            const bool debit = rt::clip(TIPO) == "DB";
            const bool adding = mode == 1 ? debit : !debit;
            SAI.EXIST += adding ? VALOR : -VALOR;
        }
        SAI.Q_INICIAL = r.Q_INICIAL;
        SAI.COSTO_I = r.CFINSAI;
        // Kept aside as the opening cost of the next month in case this month ends without a cost
        // of its own.
        double next_opening_cost = r.CFINSAI;
        if (!SAI.put()) refused("SAI");
        trace(" ACTUALIZA SAI  " + SAI.ANO.clip() + SAI.MES.clip() + " Articulo " +
              SAI.ARTICULO.clip() + " sai:q_inicial " + rt::num_text(SAI.Q_INICIAL) +
              " sai:exist " + rt::num_text(SAI.EXIST) + " sai:costo " + rt::num_text(SAI.COSTO) +
              " sai:costo_i " + rt::num_text(SAI.COSTO_I) + " LOC:VALOR " + rt::num_text(VALOR));
        // A filter on transaction types starts the average from zero instead of from the opening
        // stock, so that only the admitted types form it.
        r.start(SAI.Q_INICIAL, SAI.COSTO_I, !r.trans_costo.empty());
        movement_pass();
        if (ab) {
            trace(" ACT_SAI W_afe# " + rt::num_text(r.W_afe) + " glo:Tipo_costo " +
                  GLO.TIPO_COSTO.clip() + " WQSAI$ " + rt::num_text(r.WQSAI));
        }
        // Without a movement that counts for the balance, the row keeps what was put before the
        // replay, or the zeros movement_pass wrote.
        if (r.W_afe > 0) {
            SAI.EXIST = r.mvmq;
            SAI.COSTO_I = r.CFINSAI;
            SAI.COSTO = r.closing_cost(GLO.TIPO_COSTO.clip());
            // SALDOART copies both groups from ART's buffer, which rebuild has not read up to
            // here, so the article's row has to be there already.
            SAI.GRUPOART = ab ? grupoart : ART.GRUPO.clip();
            SAI.SUBGRUPOART = ab ? subgrupoart : ART.SUBGRUPO.clip();
            if (!SAI.put()) refused("SAI");
            trace(" Afectar Saldo  " + SAI.ANO.clip() + SAI.MES.clip() + " Articulo " +
                  SAI.ARTICULO.clip() + " WCOSTORSAI " + rt::num_text(r.WCOSTORSAI) + " WQSAI " +
                  rt::num_text(r.WQSAI) + " QINISAI$ " + rt::num_text(r.QINISAI) +
                  " sai:q_inicial " + rt::num_text(SAI.Q_INICIAL) + " sai:exist " +
                  rt::num_text(SAI.EXIST) + " sai:costo " + rt::num_text(SAI.COSTO) +
                  " sai:costo_i " + rt::num_text(SAI.COSTO_I) + " mvmq$ " + rt::num_text(r.mvmq));
            r.carry(SAI.Q_INICIAL, SAI.EXIST, SAI.COSTO, SAI.COSTO_I);
            trace(" Calcula Saldo FIN Despues " + SAI.ANO.clip() + SAI.MES.clip() + " Articulo " +
                  SAI.ARTICULO.clip() + " QINISAI$ " + rt::num_text(r.QINISAI) + " QFINSAI$ " +
                  rt::num_text(r.QFINSAI));
        }
        if (!ab) {
            // Computed before find_period_row replaces SAI's buffer with the next month's row. An
            // opening of 10 and a net movement of -3 open the next month with 7.
            const double opening = SAI.Q_INICIAL + SAI.EXIST;
            if (SAI.COSTO > 0) next_opening_cost = SAI.COSTO;
            std::string ny = year, nm = month;
            inventory::step_month(ny, nm, 1);
            if (find_period_row(ny, nm, " SIGUIENTES ")) {
                SAI.Q_INICIAL = opening;
                SAI.COSTO_I = next_opening_cost;
                if (!SAI.put()) refused("SAI");
            } else if (action != 3) {
                // Opens the next month when it has no row yet, except after a deletion. Only that
                // one month is brought in step here; later ones are not touched.
                add_row(ny, nm, opening, next_opening_cost);
            }
        }
        // The article's price and last transaction.
        const double unit = r.WCOSTOULTSAI;
        if (ab) {
            trace(" MVT0# " + rt::num_text(r.MVT0) + " F_ULTTRANS$ " + trace_date(r.F_ULTTRANS) +
                  " WCOSTOULTSAI$ " + rt::num_text(unit));
        }
        // A cost of zero or less would wipe out the article's price, so the price stays as it was.
        if (unit <= 0 || (r.MVT0 > 0 && r.F_ULTTRANS == rt::no_date)) return;
        inventory::refresh_article(company, warehouse, key.article, unit, r.F_ULTTRANS);
    }

    // Describes the balance from the movement in MVM's buffer, so run must restore that buffer
    // first if another pass has read over it.
    void intake_movement() {
        key = BalanceKey{};
        key.trans = MVM.TRANS.clip();
        key.article = MVM.ARTICULO.clip();
        key.UBICACION = MVM.UBICACION.clip();
        key.IDTERCERO = MVM.IDTERCERO.clip();
        key.CCOSTO = MVM.CCOSTO.clip();
        key.AREA = MVM.AREA.clip();
        key.DPTO = MVM.DPTO.clip();
        key.GRUPO = MVM.GRUPO.clip();
        key.SUBGRUPO = MVM.SUBGRUPO.clip();
        key.SECCION = MVM.SECCION.clip();
        key.SUCURSAL = MVM.SUCURSAL.clip();
        key.PROYECTO = MVM.PROYECTO.clip();
        key.batch = MVM.LOTENROINTERNO.clip();
        VALOR = MVM.Q_MVMES;
        TIPO = MVM.DB_CR.clip();
        if (ab) {
            grupoart = MVM.GRUPOART.clip();
            subgrupoart = MVM.SUBGRUPOART.clip();
        }
        trace(" LOC:UBICACION " + key.UBICACION + " MVM:UBICACION " + MVM.UBICACION.clip() +
              " LOC:VALOR " + rt::num_text(VALOR) + " LOC:TIPO " + TIPO);
        rebuild();
    }
    // Does the same from the values before a change, so that the balance the movement has left is
    // rebuilt too. With mode 9 its quantity is taken back out.
    void previous_values(const PctMovementGroup& p) {
        key = BalanceKey{};
        key.trans = p.TRANS.clip();
        key.article = p.ARTICULO.clip();
        key.UBICACION = p.UBICACION.clip();
        key.IDTERCERO = p.IDTERCERO.clip();
        key.CCOSTO = p.CCOSTO.clip();
        key.AREA = p.AREA.clip();
        key.DPTO = p.DPTO.clip();
        key.GRUPO = p.GRUPO.clip();
        key.SUBGRUPO = p.SUBGRUPO.clip();
        key.SECCION = p.SECCION.clip();
        key.SUCURSAL = p.SUCURSAL.clip();
        key.batch = p.LOTENROINTERNO.clip();
        VALOR = p.VALOR;
        TIPO = p.TIPO.clip();
        rebuild();
    }

    // Actions other than 1, 2 and 3 do nothing. `previous` is read only for action 2, where two
    // rebuilds run: the old balance first, then the new one.
    void run(const PctMovementGroup& previous, const RowQueue& tra, const RowQueue& trc,
             const RowQueue& sai) {
        if (action < 1 || action > 3) return;
        company = GLO.CIAUSR.clip();
        op = rt::clip(GLO.DRIVERPEGAR.str());
        const std::string article = MVM.ARTICULO.clip();
        const std::string previous_article = previous.ARTICULO.clip();
        // Taken before any pass reads MVM. Both restores give back these entry values, so a cost
        // that the replay rewrote in the movement's row does not show in the buffer afterwards.
        const rt::RecordSnapshot movement = MVM.snapshot();
        auto body = [&] {
            rt::OpenedHere sai_open(SAI), mvm_open(MVM), art_open(ART);
            load_types(tra);
            load_indices(trc);
            if (ab) {
                trace(" Records(LQTRA) " + rt::num_text(static_cast<long>(types.size())));
                load_balances(sai);
                trace(" PRUN0ACCION " + rt::num_text(static_cast<int>(action)));
            }
            if (action == 2) {
                mode = 9;
                previous_values(previous);
            }
            mode = action == 3 ? 3 : 1;
            // After a change, the buffer was used to read the movements of the old balance;
            // intake_movement would otherwise describe the last row read.
            MVM.restore(movement);
            intake_movement();
            MVM.restore(movement);
        };
        inventory::in_article_unit(company, warehouse, article, [&] {
            // A change to another article holds that one too.
            if (action == 2 && !previous_article.empty() &&
                rt::upper(previous_article) != rt::upper(article)) {
                // The body still runs once, now with both articles held, since its first rebuild
                // writes balances of the previous article and its second those of the current one.
                inventory::in_article_unit(company, warehouse, previous_article, body);
            } else {
                body();
            }
        });
    }
};

}  // namespace

// Takes the period and warehouse from the globals and hands run empty queues, so types and indices
// are read from the database on each call.
void SALDOART(std::uint8_t action, const PctMovementGroup& previous, std::uint8_t trace) {
    ArticleBalance b(false);
    b.action = action;
    b.tracing = trace != 0;
    b.warehouse = GLO.BODEGA.clip();
    b.year = GLO.ANO.clip();
    b.month = GLO.MES.clip();
    b.r.trans_costo = rt::upper(rt::clip(
        LEERVSV("SAI:Trans_Costo", 0, "Transacción para Calculo de Costo", "Alfanumerica", "")));
    b.run(previous, RowQueue{}, RowQueue{}, RowQueue{});
}

// Works on the warehouse and period passed in, each cut to its width (2, 4 and 2 characters), and
// does not fall back on the globals when they are blank.
void SALDOARTAB(std::uint8_t action, const PctMovementGroup& previous, const RowQueue& tra,
                const RowQueue& trc, const RowQueue& sai, const RowQueue& /*unused*/,
                std::uint8_t /*trace*/, std::string_view warehouse, std::string_view year,
                std::string_view month) {
    ArticleBalance b(true);
    b.action = action;
    // The trace follows the named parameter, whatever the caller asks.
    b.tracing = rt::to_number(LEERVSV("Voke1:WinBalance", 1, "Visualizar Balanceo de Articulos",
                                      "Numerica", "0")) != 0;
    b.r.trans_costo = rt::upper(
        rt::clip(rt::clip(LEERVSV("SAI:Trans_Costo", 0, "Transacción para Calculo de Costo",
                                  "Alfanumerica", ""))
                     .substr(0, 40)));
    const std::string by_centre =
        LEERVSV("SAI:Saldos_Costo", 0, "Saldos por centro de costoso", "Alfanumerica", "S");
    // Must be set before run, because the searches for the balance and the selection of its
    // movements both depend on it.
    b.by_cost_centre = rt::upper(rt::clip(by_centre.substr(0, 4))) == "S";
    b.warehouse = rt::clip(warehouse).substr(0, 2);
    b.year = rt::clip(year).substr(0, 4);
    b.month = rt::clip(month).substr(0, 2);
    b.run(previous, tra, trc, sai);
}
