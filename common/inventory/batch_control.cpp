// The balances of one article brought up to date month by month up to its closing date:
// the article's balance, each batch's balance and the month's totals by transaction type.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/inventory.h"
#include "common/inventory/balance_rules.h"
#include "common/inventory/movement_view.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/artl.h"
#include "data/tables/mtra.h"
#include "data/tables/mvm.h"
#include "data/tables/sai.h"
#include "data/tables/sail.h"
#include "data/tables/tra.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using inventory::stop_call;

// F_TRANS and CRONOLOGIA decide the order within the month because re-pricing uses the running
// average as it stands at each movement; another order would give other costs.
constexpr const char* kArticleOrder =
    "MVM:COMPANIA,MVM:BODEGA,MVM:ANO,MVM:MES,MVM:ARTICULO,MVM:F_TRANS,MVM:CRONOLOGIA,MVM:TRANS,"
    "MVM:CNS";
// The filter fixes a single batch, so within one pass the rows still arrive by date and
// CRONOLOGIA.
constexpr const char* kBatchOrder =
    "MVM:COMPANIA,MVM:BODEGA,MVM:ANO,MVM:MES,MVM:ARTICULO,MVM:LOTENROINTERNO,MVM:F_TRANS,"
    "MVM:CRONOLOGIA,MVM:TRANS,MVM:CNS";
// The LOC names stand for strings of Control that run binds to the view; movement_pass fills
// ANOMVM and MESMVM before it sets the filter.
constexpr const char* kArticleFilter =
    "MVM:COMPANIA = LOC:COMPANIA AND MVM:BODEGA = LOC:BODEGA and MVM:ANO = LOC:ANOMVM AND "
    "MVM:MES = LOC:MESMVM AND MVM:ARTICULO = LOC:ARTICULO";
constexpr const char* kBatchFilter =
    "MVM:COMPANIA = LOC:COMPANIA AND MVM:BODEGA = LOC:BODEGA and MVM:ANO = LOC:ANOMVM AND "
    "MVM:MES = LOC:MESMVM AND MVM:ARTICULO = LOC:ARTICULO AND MVM:LOTENROINTERNO = "
    "LOC:LOTENROINTERNO";

// The movement view lives for the thread.
thread_local inventory::MovementView movement_view;

// Rebuilds the balances of the article in MVM's buffer. article_update walks the months; in each,
// article_month and batch_month read the movements through movement_pass, and monthly_totals
// stores what the passes gathered in ttr. The article's closing values travel to the next month in
// r and carried, while a batch's opening is read back from SAIL, so the months must run in
// ascending order.
struct Control {
    inventory::BalanceRules r{inventory::kControl};
    bool visual = false;
    std::string COMPANIA, BODEGA, ARTICULO, ANO, MES, ANOMVM, MESMVM, LOTENROINTERNO;
    std::string group, subgroup;  // the article's
    bool batch_pass = false;
    // month_count is zeroed by the callers of movement_pass and counts the rows read; cost_count
    // is zeroed by the pass itself and counts the movements whose type affects cost.
    long month_count = 0, cost_count = 0;
    double carried = 0;  // the article's carried unit cost
    // The batch's running values.
    double WQSAIl = 0, WCOSTORSAIl = 0, WCOSTOSSAIl = 0, QINISAIl = 0, QFINSAIl = 0;
    // carried_l is the batch's opening unit cost; last_cost_l follows only the movements that
    // affect cost, unlike WCOSTOSSAIl, which follows each movement of a known type.
    double carried_l = 0, last_cost_l = 0, WCOSTOPROSAIl = 0;
    struct Total {
        std::string trans, batch;
        double quantity = 0, cost = 0;
    };
    // Holds one month at a time: the article pass adds entries under the batch "UNICO", the batch
    // passes add entries under the batch's own number.
    std::vector<Total> ttr;  // in key order
    std::map<std::string, inventory::TransactionType> types;
    // Codes already looked up in vain, so that a type without a TRA row is searched once per call
    // and not once per movement.
    std::map<std::string, bool> missing_types;

    void show(const std::string& text) const {
        if (visual) debug_stop(text);
    }
    // Does not return: stop_call ends the call, and inside in_article_unit that undoes the unit.
    // Callers therefore need no handling after it.
    [[noreturn]] void refused(const char* table) const {
        stop_call(std::string(table) + " " + rt::error_text() + " " + rt::driver_message());
    }

    // Null means the type has no TRA row. The returned pointer stays valid while later types are
    // added, because std::map does not move its elements.
    const inventory::TransactionType* type_of(const std::string& trans) {
        const std::string code = rt::upper(rt::clip(trans));
        if (auto it = types.find(code); it != types.end()) return &it->second;
        if (missing_types.count(code)) return nullptr;
        rt::OpenedHere tra(TRA);
        TRA.clear();
        TRA.COMPANIA = COMPANIA;
        TRA.TRANS = trans;
        if (!TRA.get(TRA.TRALLAVE)) {
            missing_types[code] = true;
            return nullptr;
        }
        return &types.emplace(code, inventory::transaction_type_of(TRA.snapshot())).first->second;
    }

    void add_total(const std::string& trans, const std::string& batch, double q, double c) {
        for (Total& t : ttr) {
            if (t.trans == trans && t.batch == batch) {
                t.quantity += q;
                t.cost += c;
                return;
            }
        }
        Total t{trans, batch, q, c};
        // Keeps ttr sorted by type and then batch. With E1/UNICO and S1/UNICO present, a new E1/L7
        // goes in front of both, since "L7" sorts before "UNICO".
        auto at = std::upper_bound(ttr.begin(), ttr.end(), t, [](const Total& a, const Total& b) {
            return a.trans != b.trans ? a.trans < b.trans : a.batch < b.batch;
        });
        ttr.insert(at, t);
    }

    // The earlier balance row into SAI's buffer (cleared when there is none).
    void earlier_article_row(const std::string& y, const std::string& m) {
        // DRIVERPEGAR supplies the operator that joins ANO and MES, so a period compares as one
        // text: "202312" sorts before "202401". The newest period comes first, and the lowest
        // CNSSAI is taken among rows of the same month.
        const std::string statement =
            "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(COMPANIA) +
            " AND SAI.BODEGA = " + FNSQLFMT(BODEGA) + " AND SAI.ARTICULO = " + FNSQLFMT(ARTICULO) +
            " AND SAI.ANO " + rt::clip(GLO.DRIVERPEGAR.str()) + " SAI.MES <= " + FNSQLFMT(y + m) +
            " ORDER BY SAI.ANO DESC, SAI.MES DESC, SAI.CNSSAI";
        if (!SAI.send_sql(statement)) refused("SAI");
        if (!SAI.next()) {
            // Having no earlier balance is normal; any other error ends the call, so that a failed
            // read is not taken for an opening of zero.
            if (rt::error_code() != rt::kNoRecordAvailable) refused("SAI");
            SAI.clear();
        }
    }
    // The month's article row into SAI's buffer; false when there is none.
    bool month_article_row() {
        // Should the month have several rows for the article, the one with the lowest CNSSAI is
        // the one updated.
        const std::string statement =
            "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(COMPANIA) +
            " AND SAI.BODEGA = " + FNSQLFMT(BODEGA) + " AND SAI.ANO = " + FNSQLFMT(ANO) +
            " AND SAI.MES = " + FNSQLFMT(MES) + " AND SAI.ARTICULO = " + FNSQLFMT(ARTICULO) +
            " ORDER BY SAI.CNSSAI";
        if (!SAI.send_sql(statement)) refused("SAI");
        if (SAI.next()) return true;
        if (rt::error_code() != rt::kNoRecordAvailable) refused("SAI");
        return false;
    }

    // Reads one month's movements in order, re-prices them where the type asks for it and moves
    // the running values. The caller first sets batch_pass, the opening values and month_count,
    // and for a batch pass also LOTENROINTERNO.
    void movement_pass() {
        cost_count = 0;
        ANOMVM = rt::upper(rt::clip(ANO));
        MESMVM = rt::upper(rt::clip(MES));
        show(" ANO " + ANOMVM + " MES " + MESMVM + " MVM:MES " + MVM.MES.clip() + " ART " +
             MVM.ARTICULO.clip());
        // The view outlives the pass and the call, so it is closed before it gets the order and
        // filter of this pass.
        movement_view.close();
        movement_view.set_order(batch_pass ? kBatchOrder : kArticleOrder);
        if (!movement_view.set_filter(batch_pass ? kBatchFilter : kArticleFilter)) {
            throw inventory::CallEnded{};
        }
        if (!movement_view.open()) refused("MVM");
        while (MVM.next()) {
            // Counted before the type is looked up, so a movement of an unknown type still keeps
            // the month from being treated as one without movements.
            ++month_count;
            // Not reset between months: at the end it holds the latest date of the whole run,
            // which article_update may store in ART.
            if (MVM.F_TRANS > r.F_ULTTRANS) r.F_ULTTRANS = MVM.F_TRANS;
            show(" iNICIO mvto f_ulttrans$ " + trace_date(r.F_ULTTRANS) + " loc:articulo " +
                 ARTICULO + " MVM:ARTICULO " + MVM.ARTICULO.clip() + " mvm:q_mvmes " +
                 rt::num_text(MVM.Q_MVMES));
            const inventory::TransactionType* t = type_of(MVM.TRANS.clip());
            // An unknown type moves neither quantity nor cost and adds nothing to the month's
            // totals.
            if (!t) continue;
            // Re-pricing comes before the movement is applied, so the movement carries the average
            // of the stock that stood before it.
            if (t->reprices) {
                bool changed = false;
                if (!batch_pass) {
                    // reprice receives the row's unit and total cost by reference and changes them
                    // in MVM's buffer; the put below stores them.
                    changed = r.reprice(MVM.Q_MVMES, MVM.COSTO, MVM.COSTO_TOTAL);
                } else if (WQSAIl != 0) {
                    // A batch with 10 units worth 50 has an average of 5, so a movement of 4 gets
                    // COSTOLOTE 5 and COSTOTOTLOTE 20. With a running quantity of 0 there is no
                    // average, and the row keeps its costs.
                    WCOSTOPROSAIl = WCOSTORSAIl / WQSAIl;
                    const double total = WCOSTOPROSAIl * MVM.Q_MVMES;
                    if (WCOSTOPROSAIl != MVM.COSTOLOTE || total != MVM.COSTOTOTLOTE) {
                        MVM.COSTOLOTE = WCOSTOPROSAIl;
                        MVM.COSTOTOTLOTE = total;
                        changed = true;
                    }
                }
                // Rows that already carry the right cost are not written again.
                if (changed && !MVM.put()) refused("MVM");
            }
            const std::string a = t->affects();
            // Any DB_CR other than "DB" subtracts.
            const double sign = t->debit() ? 1 : -1;
            // Both levels move in both passes; each pass writes only its own.
            r.apply(*t, MVM.Q_MVMES, MVM.COSTO, MVM.COSTO_TOTAL);
            // The batch values moved during the article pass are not used: batch_month sets them
            // again before each batch. A credit of 4 units with total cost 20 on a batch of 10
            // worth 50 leaves 6 worth 30, still 5 each.
            if (a == "AM" || a == "CA") WQSAIl += sign * MVM.Q_MVMES;
            if (a == "AM" || a == "CO") {
                WCOSTORSAIl += sign * MVM.COSTOTOTLOTE;
                last_cost_l = MVM.COSTOLOTE;
                ++cost_count;
            }
            // Once no quantity is left, any remaining cost is dropped; otherwise a residue of
            // 0.01, say, would enter the average of the next receipt.
            if (WQSAIl == 0) WCOSTORSAIl = 0;
            WCOSTOSSAIl = MVM.COSTOLOTE;
            // A movement counts under "UNICO" in the article pass and again under its batch in
            // that batch's pass, so the two kinds of total must not be added together. Quantities
            // go in without the debit or credit sign.
            add_total(MVM.TRANS.clip(), batch_pass ? MVM.LOTENROINTERNO.clip() : "UNICO",
                      MVM.Q_MVMES, batch_pass ? MVM.COSTOTOTLOTE : MVM.COSTO_TOTAL);
        }
        if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) refused("MVM");
        show(" CIA " + COMPANIA + " " + BODEGA + " ANO " + ANOMVM + " MES " + MESMVM + " ART " +
             ARTICULO);
    }

    // Writes the article's SAI row for the month and prepares the opening of the next one. It
    // relies on r.QFINSAI and carried from the month before, or from article_update for the first
    // month.
    void article_month() {
        // The running values start from the month before's closing.
        const double opening = r.QFINSAI;
        r.start(opening, carried, false);
        show(" Inicializa costos " + ANO + MES + " Articulo " + ARTICULO + " WQSAI  " +
             rt::num_text(r.WQSAI) + " WCOSTORSAI " + rt::num_text(r.WCOSTORSAI) + " WCOSTOSSAI " +
             rt::num_text(r.WCOSTOSSAI));
        batch_pass = false;
        month_count = 0;
        movement_pass();
        show(" DESPUES DEL MOVIMIENTO NRO REG " +
             rt::format_number(static_cast<double>(month_count), "N08") + " loc:ano " + ANO +
             " loc:mes " + MES);
        // A missing row is added first, so that the code below fills and writes new and existing
        // rows in the same way.
        if (!month_article_row()) {
            SAI.clear();
            SAI.COMPANIA = COMPANIA;
            SAI.BODEGA = BODEGA;
            SAI.ANO = ANO;
            SAI.MES = MES;
            SAI.ARTICULO = ARTICULO;
            SAI.GRUPOART = group;
            SAI.SUBGRUPOART = subgroup;
            SAI.Q_INICIAL = opening;
            SAI.COSTO_I = carried;
            if (!SAI.add()) refused("SAI");
        }
        // A month without movements gets COSTO 0. When there are movements but none affects cost,
        // COSTO keeps the value already in the row.
        if (month_count == 0) SAI.COSTO = 0;
        if (cost_count > 0) SAI.COSTO = r.closing_cost(GLO.TIPO_COSTO.clip());
        SAI.GRUPOART = group;
        SAI.SUBGRUPOART = subgroup;
        SAI.Q_INICIAL = opening;
        SAI.COSTO_I = carried;
        // EXIST is the net change of the month, not the closing stock: an opening of 10 and a
        // running quantity of 14 give 4.
        SAI.EXIST = r.WQSAI - opening;
        if (!SAI.put()) refused("SAI");
        show(" Afectar Saldo  " + ANO + MES + " Articulo " + ARTICULO + " WCOSTORSAI " +
             rt::num_text(r.WCOSTORSAI) + " WQSAI " + rt::num_text(r.WQSAI) + " sai:q_inicial " +
             rt::num_text(SAI.Q_INICIAL) + " sai:exist " + rt::num_text(SAI.EXIST) + " sai:costo " +
             rt::num_text(SAI.COSTO) + " sai:costo_i " + rt::num_text(SAI.COSTO_I));
        // Uses the values just written, so the next month opens with what the table holds. This
        // must come before the batch passes, which move r as well.
        r.carry(SAI.Q_INICIAL, SAI.EXIST, SAI.COSTO, SAI.COSTO_I);
        carried = r.CFINSAI;
        show(" Calcula Saldo FIN Despues " + ANO + MES + " Articulo " + ARTICULO + " QINISAI$ " +
             rt::num_text(r.QINISAI) + " QFINSAI$ " + rt::num_text(r.QFINSAI));
    }

    // Gives each ARTL batch of the article a SAIL row for the month, even without movements. An
    // article without batches gets none.
    void batch_month() {
        batch_pass = true;
        LOTENROINTERNO.clear();
        std::vector<std::string> batches;
        {
            // The batch numbers are collected first, so ARTL is no longer being read while the
            // movement passes run.
            rt::OpenedHere artl(ARTL);
            if (!ARTL.send_sql("SELECT * FROM ARTL WHERE ARTL.COMPANIA = " + FNSQLFMT(COMPANIA) +
                               " AND ARTL.BODEGA = " + FNSQLFMT(BODEGA) + " AND ARTL.ARTICULO = " +
                               FNSQLFMT(ARTICULO) + " ORDER BY ARTL.LOTENROINTERNO")) {
                refused("ARTL");
            }
            while (ARTL.next()) batches.push_back(ARTL.LOTENROINTERNO.clip());
        }
        for (const std::string& batch : batches) {
            LOTENROINTERNO = batch;
            std::string py = ANO, pm = MES;
            // For 2024 and "01" this gives "202312"; the query then takes the batch's latest row
            // up to that month, which bridges months without a row.
            inventory::step_month(py, pm, -1);
            const std::string statement =
                "SELECT * FROM SAIL WHERE SAIL.COMPANIA = " + FNSQLFMT(COMPANIA) +
                " AND SAIL.BODEGA = " + FNSQLFMT(BODEGA) +
                " AND SAIL.ARTICULO = " + FNSQLFMT(ARTICULO) +
                " AND SAIL.LOTENROINTERNO = " + FNSQLFMT(batch) + " AND SAIL.ANO " +
                rt::clip(GLO.DRIVERPEGAR.str()) + " SAIL.MES <= " + FNSQLFMT(py + pm) +
                " ORDER BY SAIL.ANO DESC, SAIL.MES DESC";
            if (!SAIL.send_sql(statement)) refused("SAIL");
            if (!SAIL.next()) SAIL.clear();
            month_count = 0;
            QINISAIl = SAIL.Q_INICIAL;
            // An opening of 10 with a net of -4 closes at 6, which becomes this month's opening.
            QFINSAIl = SAIL.Q_INICIAL + SAIL.EXIST;
            // A month without movements stored COSTO 0, so its opening cost is carried on: COSTO 0
            // with COSTO_I 5 gives 5.
            carried_l = SAIL.COSTO > 0 ? SAIL.COSTO : SAIL.COSTO_I;
            show(" Calcula Saldo FIN Lote Antes " + ANO + MES + " Articulo " + ARTICULO + " lote " +
                 batch + " QINISAIl$ " + rt::num_text(QINISAIl) + " QFINSAIl$ " +
                 rt::num_text(QFINSAIl));
            // From the batch's closing of the month before.
            const double opening = QFINSAIl;
            WQSAIl = opening;
            // The cost base is rebuilt from the unit cost: 6 units at 5 start the month with 30.
            WCOSTORSAIl = carried_l * opening;
            WCOSTOSSAIl = last_cost_l = carried_l;
            show(" Inicializa costos Lote  Articulo " + ARTICULO + " lote " + batch + " WQSAIl  " +
                 rt::num_text(WQSAIl) + " WCOSTORSAIl " + rt::num_text(WCOSTORSAIl));
            movement_pass();
            // SAIL's buffer still holds the earlier month's row, so it is cleared and keyed anew
            // before this month's row is read.
            SAIL.clear();
            SAIL.COMPANIA = COMPANIA;
            SAIL.BODEGA = BODEGA;
            SAIL.ANO = ANO;
            SAIL.MES = MES;
            SAIL.ARTICULO = ARTICULO;
            SAIL.LOTENROINTERNO = batch;
            if (!SAIL.get(SAIL.SAILLLAVE)) {
                SAIL.clear();
                SAIL.COMPANIA = COMPANIA;
                SAIL.BODEGA = BODEGA;
                SAIL.ANO = ANO;
                SAIL.MES = MES;
                SAIL.ARTICULO = ARTICULO;
                SAIL.LOTENROINTERNO = batch;
                SAIL.Q_INICIAL = opening;
                SAIL.COSTO_I = carried_l;
                if (!SAIL.add()) refused("SAIL");
            }
            if (month_count == 0) SAIL.COSTO = 0;
            if (cost_count > 0) {
                // For "H" the closing cost is the running average, such as 30 / 6 = 5, or the last
                // cost that affected the batch when no positive quantity is left. Other kinds take
                // the COSTOLOTE of the last movement.
                SAIL.COSTO = GLO.TIPO_COSTO.clip() == "H"
                                 ? (WQSAIl > 0 ? WCOSTORSAIl / WQSAIl : last_cost_l)
                                 : WCOSTOSSAIl;
            }
            SAIL.Q_INICIAL = opening;
            SAIL.COSTO_I = carried_l;
            SAIL.EXIST = WQSAIl - opening;
            if (!SAIL.put()) refused("SAIL");
            show(" Afectar Saldo Lote   Articulo " + ARTICULO + " Lote " + batch + " WCOSTORSAIl " +
                 rt::num_text(WCOSTORSAIl) + " WQSAIl " + rt::num_text(WQSAIl) +
                 " sail:q_inicial " + rt::num_text(SAIL.Q_INICIAL) + " sail:exist " +
                 rt::num_text(SAIL.EXIST) + " sail:costo " + rt::num_text(SAIL.COSTO));
        }
    }

    // Stores ttr in MTRA, one row per type and batch; it must run after both article_month and
    // batch_month, which fill ttr.
    void monthly_totals() {
        rt::OpenedHere mtra(MTRA);
        // No movement of a known type was read this month, so the MTRA rows left from an earlier
        // run are deleted.
        if (ttr.empty()) {
            const std::string statement =
                "SELECT * FROM MTRA WHERE MTRA.COMPANIA = " + FNSQLFMT(COMPANIA) +
                " AND MTRA.BODEGA = " + FNSQLFMT(BODEGA) + " AND MTRA.ANO = " + FNSQLFMT(ANO) +
                " AND MTRA.MES = " + FNSQLFMT(MES) + " AND MTRA.ARTICULO = " + FNSQLFMT(ARTICULO);
            if (!MTRA.send_sql(statement)) refused("MTRA");
            while (MTRA.next()) {
                if (!MTRA.remove()) refused("MTRA");
            }
            return;
        }
        for (const Total& t : ttr) {
            MTRA.clear();
            MTRA.COMPANIA = COMPANIA;
            MTRA.BODEGA = BODEGA;
            MTRA.ANO = ANO;
            MTRA.MES = MES;
            MTRA.TRANS = t.trans;
            MTRA.ARTICULO = ARTICULO;
            MTRA.LOTENROINTERNO = t.batch;
            if (!MTRA.get(MTRA.MTRALLAVE)) {
                MTRA.CANTIDAD = t.quantity;
                MTRA.COSTO_TOTAL = t.cost;
                if (!MTRA.add()) refused("MTRA");
            } else if (t.quantity != 0) {
                MTRA.CANTIDAD = t.quantity;
                MTRA.COSTO_TOTAL = t.cost;
                if (!MTRA.put()) refused("MTRA");
            } else if (!MTRA.remove()) {
                refused("MTRA");
            }
        }
    }

    // Does nothing for an article that ART lacks or whose INDCONTROL is not "U".
    void article_update() {
        show(" glo:Tipo_costo " + GLO.TIPO_COSTO.clip());
        ART.clear();
        ART.COMPANIA = COMPANIA;
        ART.BODEGA = BODEGA;
        ART.ARTICULO = ARTICULO;
        if (!ART.get(ART.ARTLLAVE)) {
            ART.clear();
            return;
        }
        if (ART.INDCONTROL.clip() != "U") return;
        // Kept aside for the SAI rows of each month, because ART's buffer is cleared and read
        // again at the end.
        group = ART.GRUPO.clip();
        subgroup = ART.SUBGRUPO.clip();
        // The closing date: the month after the later of the period and the last transaction.
        std::string y = GLO.ANO.clip(), m = GLO.MES.clip();
        if (ART.F_ULTTRANS != rt::no_date) {
            const std::string fy = rt::num_text(rt::year_of(ART.F_ULTTRANS));
            const long fm = rt::month_of(ART.F_ULTTRANS);
            // The month needs two digits for the text comparison below: March must read "202403",
            // not "20243".
            const std::string fmm = (fm < 10 ? "0" : "") + rt::num_text(fm);
            if (fy + fmm > y + m) {
                y = fy;
                m = fmm;
            }
        }
        // With the global period at 202405 and a last transaction in July, the closing month is
        // August, so FCIERRE becomes 31 August 2024 and the loop covers May to August.
        inventory::step_month(y, m, 1);
        GLO.FCIERRE = inventory::last_day_of(y, m);
        show(" iNICIANDO fecha de Cierre " + trace_date(GLO.FCIERRE) + " loc:articulo " + ARTICULO +
             " art:f_ulttrans " + trace_date(ART.F_ULTTRANS));
        r.F_ULTTRANS = rt::no_date;
        // The rebuild starts at the global period; balances of earlier months are taken as they
        // stand.
        ANO = GLO.ANO.clip();
        MES = GLO.MES.clip();
        std::string py = ANO, pm = MES;
        inventory::step_month(py, pm, -1);
        earlier_article_row(py, pm);
        r.earlier(true, SAI.Q_INICIAL, SAI.EXIST, SAI.COSTO, SAI.COSTO_I);
        carried = r.CFINSAI;
        show(" Calcula Saldo FIN Antes " + py + pm + " Articulo " + ARTICULO + " QINISAI$ " +
             rt::num_text(r.QINISAI) + " QFINSAI$ " + rt::num_text(r.QFINSAI));
        for (;;) {
            const rt::Date last = inventory::last_day_of(ANO, MES);
            show(" DESPUES - glo:fcierre " + trace_date(GLO.FCIERRE) + " loc:articulo " + ARTICULO +
                 " loc:ano " + ANO + " loc:mes " + MES + " fcierre$ " + trace_date(last));
            // FCIERRE is itself a month's last day, so the closing month is still processed and
            // the loop ends with the one after it.
            if (GLO.FCIERRE < last) break;
            ttr.clear();
            article_month();
            batch_month();
            monthly_totals();
            ttr.clear();
            inventory::step_month(ANO, MES, 1);
        }
        // The article's price and last transaction.
        ART.clear();
        ART.COMPANIA = COMPANIA;
        ART.BODEGA = BODEGA;
        ART.ARTICULO = ARTICULO;
        if (ART.get(ART.ARTLLAVE)) {
            // The two percentages compound: a last cost of 100 with 20 and 10 gives 100 * 1.2 *
            // 1.1 = 132.
            ART.PRECIO = r.WCOSTOULTSAI * (1 + ART.PORCENTAJE1 / 100) *
                         (1 + rt::to_number(ART.PORCENTAJE2.str()) / 100);
            // The date only moves forward; a rebuild that met no later movement leaves it
            // unchanged.
            if (r.F_ULTTRANS > ART.F_ULTTRANS) ART.F_ULTTRANS = r.F_ULTTRANS;
            if (!ART.put()) refused("ART");
        }
    }

    // Expects MVM's buffer to hold the caller's movement, which supplies the article. Actions 1 to
    // 3 all do the same rebuild; any other value ends after the trace line.
    void run(std::uint8_t action) {
        const std::string warehouse = GLO.BODEGA.clip();
        visual = rt::to_number(LEERVSV("ControlArticulos" + warehouse, 0,
                                       "Visualizar OControlArticulos", "Numerica", "")) != 0;
        show(" Inicia Suma " + rt::num_text(static_cast<int>(action)) + " loc:articulo " +
             ARTICULO + " MVM:CANTIDAD " + rt::num_text(MVM.Q_MVMES));
        COMPANIA = GLO.CIAUSR.clip();
        BODEGA = warehouse;
        if (action < 1 || action > 3) return;
        ARTICULO = MVM.ARTICULO.clip();
        // Remembered because the passes move MVM's buffer from row to row.
        const std::int32_t caller_movement = MVM.CNSMVM;
        inventory::in_article_unit(COMPANIA, BODEGA, ARTICULO, [&] {
            rt::OpenedHere mvm(MVM), sai(SAI), sail(SAIL), art(ART), tra(TRA);
            // The view lives as long as the thread, so bindings of an earlier call are dropped
            // first. The new ones point into this Control and must not outlive it.
            movement_view.unbind_all();
            movement_view.bind("LOC:ANOMVM", &ANOMVM);
            movement_view.bind("LOC:mesMVM", &MESMVM);
            movement_view.bind("LOC:compania", &COMPANIA);
            movement_view.bind("LOC:bodega", &BODEGA);
            movement_view.bind("LOC:articulo", &ARTICULO);
            movement_view.bind("loc:LOTENROINTERNO", &LOTENROINTERNO);
            try {
                article_update();
            } catch (...) {
                // A stop leaves through here too; without this the thread's view would keep
                // pointers to a destroyed Control.
                movement_view.unbind_all();
                throw;
            }
            movement_view.unbind_all();
            // The caller's movement, not the one the view read last.
            MVM.clear();
            MVM.CNSMVM = caller_movement;
            // Read again by key because re-pricing may have changed the row since the caller read
            // it. A number of 0 means there is no movement to return to.
            if (caller_movement != 0 && MVM.get(MVM.MVMLLAVE0)) {
                MVM.CANTIDAD = MVM.Q_MVMES;
                if (!MVM.put()) refused("MVM");
            }
        });
    }
};

}  // namespace

void XOCONTROLARTICULOS(std::uint8_t action) {
    // A new Control for each call starts with empty type caches and running values; only the
    // movement view is kept between calls.
    Control{}.run(action);
}
