// The account balances SAC kept in step with the voucher lines, and the voucher header's
// totals and line count.
#include <array>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cui.h"
#include "data/tables/cuz.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/sac.h"
#include "data/tables/trc.h"
#include "data/tables/vct.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// The eleven index values of a balance row, in SAC's order.
constexpr std::size_t kIndices = 11;
// The position in this list is the position in every Indices array: from_mch and from_group fill
// it in this order and the SAC statements address it by number, so 1 is the third party and 9 the
// SUCURSAL. Moving one entry means changing all of them together.
constexpr std::array<const char*, kIndices> kTags = {
    "UBICACION", "TERCERO",  "CCOSTO",  "AREA",     "DEPTO",   "GRUPO",
    "SUBGRUPO",  "PRODUCTO", "SECCION", "SUCURSAL", "PROYECTO"};
using Indices = std::array<std::string, kIndices>;

// One voucher line reduced to what the balances need, so that the new line from MCH and the old
// one from the caller's group go through the same code.
struct Line {
    std::string account;
    Indices index;
    double value = 0;
    std::string side;
    // Anything other than DB, whatever its case, counts as a credit, a blank side included.
    bool debit() const { return rt::upper(rt::clip(side)) == "DB"; }
};

// The values are given by position, so their order must match the members of Line and the order of
// kTags.
Line from_mch() {
    return {MCH.CUENTA.clip(),
            {MCH.UBICACION.clip(), MCH.IDTERCERO.clip(), MCH.CCOSTO.clip(), MCH.AREA.clip(),
             MCH.DPTO.clip(), MCH.GRUPO.clip(), MCH.SUBGRUPO.clip(), MCH.PRODUCTO.clip(),
             MCH.SECCION.clip(), MCH.SUCURSAL.clip(), MCH.PROYECTO.clip()},
            MCH.VALOR,
            MCH.TIPO.clip()};
}

// The line as it stood before a change, used by mode 2 to take its value out. Its account comes
// from CUENTA_ORG.
Line from_group(const PctGroup& g) {
    return {g.CUENTA_ORG.clip(),
            {g.UBICACION.clip(), g.IDTERCERO.clip(), g.CCOSTO.clip(), g.AREA.clip(), g.DPTO.clip(),
             g.GRUPO.clip(), g.SUBGRUPO.clip(), g.PRODUCTO.clip(), g.SECCION.clip(),
             g.SUCURSAL.clip(), g.PROYECTO.clip()},
            g.VALOR,
            g.TIPO.clip()};
}

// A condition of the balance statements: the label padded to 18 characters and the value.
std::string condition(const char* label, const std::string& value) {
    return rt::fit_fixed(label, 16) + "= " + FNSQLFMT(value);
}

// The rows this thread created, counted across calls: the rows of one voucher's lines are
// made within one clock reading, and a count that began again at each call gave a later
// call the identifiers of the rows before it.
thread_local long rows_created = 0;

// The state of one call: the entry functions build a fresh object each time, so the failure flag
// and the row count start clean. The methods hand rows to each other through the shared SAC
// buffer, which is why several of them save CNSSAC before running another statement.
struct Balances {
    bool saldos_contables = false;  // the second procedure's way
    bool debug = false;
    std::string company;
    long rows_read = 0;
    rt::Transaction* unit = nullptr;
    bool failed = false;

    void show(const std::string& text) const {
        if (!debug) return;
        if (saldos_contables) {
            debug_stop(text);
        } else {
            show_notice(text, "Prun0:ControlCuentas", rt::Icon::None);
        }
    }
    // In the first procedure each hundredth row read lets waiting events run; the second returns
    // before the count is touched.
    void pace() {
        if (!saldos_contables && ++rows_read % 100 == 0) rt::yield_events();
    }
    // Returns false so that a caller can report and leave in one statement. The flag it sets lets
    // callers of find_row tell a refused statement from a row that is not there.
    bool fail(const std::string& words) {
        trace_line(words);
        rt::count_failure();
        failed = true;
        return false;
    }
    // The message is built from the current error state, so this has to be called before another
    // statement replaces it. For CUZ the first procedure writes the error code where the other
    // cases write the error text.
    bool sql_failure(const char* table) {
        const std::string what = std::string(table) == "CUZ" && !saldos_contables
                                     ? rt::num_text(rt::error_code())
                                     : rt::error_text();
        return fail(what + (std::string(table) == "SAC" ? " SAC " : " ") + rt::driver_message());
    }

    // The index values the account carries: its CUI rules (the TRC list of the company for
    // the second procedure); the others blank.
    bool indices_of(const std::string& account, const Line& line, Indices& out) {
        // Starting from blanks matters: an index the account does not carry stays blank, and lines
        // differing only in that index then share one balance row. With rules TERCERO and CCOSTO,
        // positions 1 and 2 are filled and two lines with different AREA meet on the same row.
        out = {};
        if (!saldos_contables) {
            if (!CUI.send_sql("SELECT * FROM CUI WHERE CUI.COMPANIA = " + FNSQLFMT(company) +
                              " AND " + "CUI.CUENTA = " + FNSQLFMT(account))) {
                return sql_failure("CUI");
            }
            while (CUI.next()) {
                pace();
                const std::string tag = rt::upper(CUI.INDICE.clip());
                for (std::size_t i = 0; i < kIndices; ++i) {
                    if (tag == kTags[i]) out[i] = line.index[i];
                }
            }
            // The loop ends both at the last row and on an error; only the "no record" code means
            // that all rules were read. The same test follows the other read loops.
            if (rt::error_code() != rt::kNoRecordAvailable) return sql_failure("CUI");
            return true;
        }
        std::string list;
        std::vector<std::string> kinds;
        if (!TRC.send_sql("SELECT * FROM TRC  WHERE TRC.COMPANIA    = " + FNSQLFMT(company))) {
            return sql_failure("TRC");
        }
        while (TRC.next()) kinds.push_back(TRC.INDICE.clip());
        if (rt::error_code() != rt::kNoRecordAvailable) return sql_failure("TRC");
        // The TRC rows were gathered first, so this loop can look up CUI for each kind without a
        // TRC query still being read.
        for (const std::string& kind : kinds) {
            CUI.clear();
            CUI.COMPANIA = company;
            CUI.CUENTA = account;
            CUI.INDICE = kind;
            if (CUI.get(CUI.CUILLAVE)) {
                // A CUI row for this account and kind means the account carries the index. A
                // missing row just leaves the kind out; another error stops the posting.
                list += rt::upper(kind);
            } else if (rt::error_code() != rt::kRecordNotFound) {
                return sql_failure("CUI");
            }
        }
        show(" loc:indices " + list + " loc:IDTERCERO " + line.index[1]);
        // An account without any of the company's kinds keeps one balance row with all indices
        // blank.
        if (list.empty()) return true;
        for (std::size_t i = 0; i < kIndices; ++i) {
            if (!line.index[i].empty() && list.find(kTags[i]) != std::string::npos) {
                out[i] = line.index[i];
            }
        }
        return true;
    }

    // All eleven indices are compared, the blank ones too, so a row kept by third party is not
    // taken for the general row of the account. The optional second third-party condition repeats
    // the first and does not change which rows match.
    std::string identity_conditions(const std::string& account, const Indices& ix,
                                    bool third_party_twice) const {
        std::string s = condition("SAC.CUENTA", account) + " AND " +
                        condition("SAC.UBICACION", ix[0]) + " AND " +
                        condition(saldos_contables ? "SAC.IDtERCERO" : "SAC.IDTERCERO", ix[1]);
        // Position 9, SUCURSAL, is absent here because it is added at the end of the text.
        const std::pair<const char*, std::size_t> rest[] = {
            {"SAC.CCOSTO", 2},   {"SAC.AREA", 3},     {"SAC.DPTO", 4},    {"SAC.GRUPO", 5},
            {"SAC.SUBGRUPO", 6}, {"SAC.PRODUCTO", 7}, {"SAC.SECCION", 8}, {"SAC.PROYECTO", 10}};
        for (const auto& [label, i] : rest) s += " AND " + condition(label, ix[i]);
        if (third_party_twice) s += " AND " + condition("SAC.IDTERCERO", ix[1]);
        s += " AND " + condition("SAC.SUCURSAL", ix[9]);
        return s;
    }

    // The balance row of the month into SAC's buffer; false when there is none (or the
    // statement failed: `failed` says which).
    bool find_row(const std::string& account, const Indices& ix) {
        const std::string statement =
            "SELECT * FROM SAC  WHERE " + condition("SAC.COMPANIA", company) + " AND " +
            condition("SAC.ANO", GLO.ANO.clip()) + " AND " + condition("SAC.MES", GLO.MES.clip()) +
            " AND " + identity_conditions(account, ix, !saldos_contables);
        if (debug) rt::set_clipboard(statement);
        show(" LOC:FILTRADO0 " + statement);
        if (!SAC.send_sql(statement)) return sql_failure("SAC");
        // On success the row stays in SAC's buffer, and move_account takes its CNSSAC from there
        // for the update.
        if (SAC.next()) {
            pace();
            return true;
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return sql_failure("SAC");
        return false;
    }

    // A new balance row; another creator's row with the same identity is found instead, and
    // an identifier taken already is built again with the next count.
    bool create_row(const std::string& account, const Indices& ix) {
        // Each attempt refills the whole buffer, because the find_row of the attempt before may
        // have overwritten it.
        for (int attempt = 0; attempt < 10; ++attempt) {
            SAC.clear();
            SAC.COMPANIA = company;
            SAC.ANO = GLO.ANO.clip();
            SAC.MES = GLO.MES.clip();
            SAC.CUENTA = account;
            SAC.UBICACION = ix[0];
            SAC.IDTERCERO = ix[1];
            SAC.CCOSTO = ix[2];
            SAC.AREA = ix[3];
            SAC.DPTO = ix[4];
            SAC.GRUPO = ix[5];
            SAC.SUBGRUPO = ix[6];
            SAC.PRODUCTO = ix[7];
            SAC.SECCION = ix[8];
            SAC.SUCURSAL = ix[9];
            SAC.PROYECTO = ix[10];
            const rt::Date today = rt::today();
            std::string count;
            if (saldos_contables) {
                rt::Connection& c = rt::thread_connection();
                rt::PreparedStatement* p = c.acquire("SELECT COUNT(*) FROM SAC");
                if (!p) return sql_failure("SAC");
                const int rc = p->st.step();
                const long long rows = rc == rt::kStepRow ? p->st.column_int(0) : 0;
                c.release(p);
                if (rc != rt::kStepRow) return sql_failure("SAC");
                // Adding the attempt number makes a retry differ from the identifier just refused:
                // with 250 rows the first try uses 251 and the second 252.
                count = rt::num_text(rows + 1 + attempt);
            } else {
                // The counter also advances on a retry, so no two attempts on this thread carry
                // the same count.
                count = rt::num_text(++rows_created);
            }
            // The identifier joins date, clock number, posting month and count. On 5 March 2024,
            // with clock number 4512345, month 03 and count 7, it is 202403054512345+03+7.
            SAC.CNSSAC = rt::num_text(static_cast<long>(rt::year_of(today))) +
                         zero_filled(rt::month_of(today), 2) + zero_filled(rt::day_of(today), 2) +
                         rt::num_text(static_cast<long long>(rt::clock_now().clock_number())) +
                         "+" + SAC.MES.clip() + "+" + count;
            if (SAC.add()) return true;
            // Only a duplicate key is worth another attempt; other errors would come back the same
            // way and are reported at once.
            if (rt::error_code() != rt::kDuplicateKey) return sql_failure("SAC");
            if (find_row(account, ix)) return true;
            // find_row also gives false when its statement failed, and then a new attempt must not
            // start.
            if (failed) return false;
        }
        return fail(rt::error_text() + " SAC " + rt::driver_message());
    }

    // Runs a change of SAC or MCP; false with the failure reported.
    bool change(rt::Table& t, const std::string& statement, const char* table) {
        if (!t.send_sql(statement)) return sql_failure(table);
        return true;
    }

    // One line on one account's balance: internal mode 1 adds it, 3 and 9 take it out.
    bool move_account(int internal, bool removing, const std::string& account, const Line& line) {
        // The order is fixed: the indices decide the row, the row is found or made, its column is
        // changed, and in the first procedure the opening balances follow.
        Indices ix;
        if (!indices_of(account, line, ix)) return false;
        bool found = find_row(account, ix);
        if (failed) return false;
        if (!found) {
            // In mode 3 a missing row leaves nothing to take out, so the account is passed over as
            // done. Mode 2 does not set this flag: its old line creates the row and is subtracted
            // from it.
            if (removing) return true;
            if (!create_row(account, ix)) return false;
        }
        // The sign is put into the number and the statement always adds: taking out 500 gives
        // DEBITOS + -500. A written minus before a negative amount would form two hyphens, which
        // SQL reads as a comment.
        const double signed_value = internal == 1 ? line.value : -line.value;
        const char* column = line.debit() ? "DEBITOS" : "CREDITOS";
        const std::string key = " WHERE SAC.CNSSAC = " + FNSQLFMT(SAC.CNSSAC.clip());
        if (!change(SAC,
                    std::string("UPDATE SAC SET ") + column + " = " + column + " + " +
                        rt::num_text(signed_value) + key,
                    "SAC")) {
            return false;
        }
        // The identifier is copied before the buffer is cleared. The row is then read again
        // because the update worked on the table, and the trace and opening_balance need the
        // buffer on the changed row.
        const std::string cnssac = SAC.CNSSAC.clip();
        SAC.clear();
        SAC.CNSSAC = cnssac;
        if (!SAC.get(SAC.SACLLAVE0)) return sql_failure("SAC");
        show(std::string(internal == 1 ? " SUMA " : " RESTA ") + rt::num_text(internal) + " " +
             GLO.ANO.clip() + " " + GLO.MES.clip() + " Cuenta " + account + " SAC:SaldoInicial " +
             rt::num_text(SAC.SALDOINICIAL) + " sac:debitos " + rt::num_text(SAC.DEBITOS) +
             " sac:creditos " + rt::num_text(SAC.CREDITOS));
        show(" Afecta Actual " + GLO.ANO.clip() + GLO.MES.clip() + " Cuenta " + account +
             " ACCION " + (found ? "0" : "1") + " valor " + rt::num_text(line.value) + " debitos " +
             rt::num_text(SAC.DEBITOS) + "  creditos " + rt::num_text(SAC.CREDITOS));
        if (saldos_contables) return true;
        // The final balance is opening plus debits minus credits, so a credit moves it the other
        // way. Taking out a credit of 300 gives a signed value of -300 and a movement of +300.
        return opening_balance(account, ix, line.debit() ? signed_value : -signed_value);
    }

    // The month's opening balance is the final balance of the latest earlier month of the
    // year; the later months of the year carry the change of this month's final balance.
    bool opening_balance(const std::string& account, const Indices& ix, double moved) {
        // Expects SAC's buffer to hold the month's row that move_account has just changed.
        const std::string ids = identity_conditions(account, ix, false);
        const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
        const std::string same = " WHERE " + condition("SAC.COMPANIA", company) + " AND " +
                                 "SAC.ANO = " + FNSQLFMT(year) + " AND " + ids;
        // Later months take the difference instead of being recalculated: a debit of 500 added in
        // month 03 raises the opening balance of months 04 to 12 that have a row. A zero movement
        // needs no statement.
        if (moved != 0 &&
            !change(SAC,
                    "UPDATE SAC SET SALDOINICIAL = SALDOINICIAL + " + rt::num_text(moved) + same +
                        " AND SAC.MES > " + FNSQLFMT(month),
                    "SAC")) {
            return false;
        }
        // The first month has no earlier month in the same year, so its opening balance stays as
        // stored; nothing is carried over from the year before.
        if (rt::to_long(month) <= 1) return true;
        // The query below replaces the buffer with the earlier month's row, so the identifier of
        // the current month must be kept here for the update.
        const std::string cnssac = SAC.CNSSAC.clip();
        // Year and month are joined, as in 202403, and sorted downwards, so the first row is the
        // latest earlier month even when months between have no row. The order holds while months
        // are written in two digits.
        const std::string statement =
            "SELECT * FROM SAC  WHERE " + condition("SAC.COMPANIA", company) + " AND " +
            "SAC.ANO " + data::concat_operator() + "SAC.MES < " + FNSQLFMT(year + month) + " AND " +
            "SAC.ANO = " + FNSQLFMT(year) + " AND " + ids + " ORDER BY SAC.ANO DESC,SAC.MES DESC";
        if (debug) rt::set_clipboard(statement);
        show("Mes anterior " + statement);
        if (!SAC.send_sql(statement)) return sql_failure("SAC");
        // Without an earlier row in the year the opening balance is left untouched, not set to
        // zero.
        if (!SAC.next()) {
            if (rt::error_code() != rt::kNoRecordAvailable) return sql_failure("SAC");
            return true;
        }
        pace();
        // An opening balance of 1000 with debits of 500 and credits of 200 closes at 1300, which
        // becomes the opening balance of the current month.
        const double salfin = SAC.SALDOINICIAL + SAC.DEBITOS - SAC.CREDITOS;
        show(" Calcula Saldo FIN Antes " + SAC.ANO.clip() + SAC.MES.clip() + " Cuenta " + account +
             " " + rt::num_text(SAC.SALDOINICIAL) + " " + rt::num_text(SAC.DEBITOS) + " " +
             rt::num_text(SAC.CREDITOS) + " " + rt::num_text(salfin));
        if (!change(SAC,
                    "UPDATE SAC SET SALDOINICIAL = " + rt::num_text(salfin) +
                        " WHERE SAC.CNSSAC = " + FNSQLFMT(cnssac),
                    "SAC")) {
            return false;
        }
        SAC.clear();
        SAC.CNSSAC = cnssac;
        if (!SAC.get(SAC.SACLLAVE0)) return sql_failure("SAC");
        show(" Graba Saldo inicial Por Antes " + year + month + " Cuenta " + account + " " +
             rt::num_text(SAC.SALDOINICIAL) + " " + rt::num_text(SAC.DEBITOS) + " " +
             rt::num_text(SAC.CREDITOS) + " " + rt::num_text(salfin));
        return true;
    }

    // The line on the balances of every account it rolls up into, then on its header.
    bool apply(int internal, bool removing, const Line& line, int count_change) {
        show(std::string(internal == 9 ? " Inicia changeRecord " : " Inicia Suma ") +
             rt::num_text(internal) + " loc:cuenta_org " + line.account);
        // The accounts to move come from CUZ alone: the line's own account is moved only if it is
        // listed as one of its CUENTASUMA. With no rows, no balance changes, but the header still
        // does.
        if (!CUZ.send_sql("SELECT * FROM CUZ  WHERE CUZ.COMPANIA = " + FNSQLFMT(company) + " AND " +
                          "CUZ.CUENTA = " + FNSQLFMT(line.account))) {
            return sql_failure("CUZ");
        }
        std::vector<std::string> accounts;
        while (CUZ.next()) {
            pace();
            accounts.push_back(CUZ.CUENTASUMA.clip());
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return sql_failure("CUZ");
        // The list is complete before the first balance moves, so CUZ is no longer being read
        // while the other tables are. The first failure ends the loop and run undoes the accounts
        // already moved.
        for (const std::string& account : accounts) {
            if (!move_account(internal, removing, account, line)) return false;
        }
        return header(internal, line, count_change);
    }

    // The header of the line's voucher: changed in the database, and in MCP's buffer when
    // the buffer holds it; a header not written yet is left to its posting.
    bool header(int internal, const Line& line, int count_change) {
        // The voucher is taken from MCH's buffer also for the old line of mode 2, so both lines
        // are expected to belong to the same voucher.
        const std::string header_company = MCH.COMPANIA.blank() ? company : MCH.COMPANIA.clip();
        const std::string mcpcns = MCH.MCPCNS.clip();
        const double signed_value = internal == 1 ? line.value : -line.value;
        const char* column = line.debit() ? "TOTALDEBITO" : "TOTALCREDITO";
        std::string set = std::string(column) + " = " + column + " + " + rt::num_text(signed_value);
        // Mode 2 passes 0 because a changed line leaves the number of lines as it was.
        if (count_change != 0) {
            set += ", NROASIENTOS = NROASIENTOS + " + rt::num_text(count_change);
        }
        if (!change(MCP,
                    "UPDATE MCP SET " + set + " WHERE MCP.COMPANIA = " + FNSQLFMT(header_company) +
                        " AND MCP.MCPCNS = " + FNSQLFMT(mcpcns),
                    "MCP")) {
            return false;
        }
        // An update that matches no row is not an error. The buffer follows only when it holds
        // this same voucher and the statement changed a row; otherwise it would show totals the
        // table does not have.
        if (MCP.COMPANIA.clip() == header_company && MCP.MCPCNS.clip() == mcpcns &&
            rt::thread_connection().changes() > 0) {
            (line.debit() ? MCP.TOTALDEBITO : MCP.TOTALCREDITO) += signed_value;
            MCP.NROASIENTOS += count_change;
        }
        show(std::string(internal == 1 ? " SUMA " : " Resta ") + rt::num_text(internal) + " " +
             GLO.ANO.clip() + " " + GLO.MES.clip() + " Cuenta " + line.account + " valor " +
             rt::num_text(line.value) + " mcp:totaldebito " + rt::num_text(MCP.TOTALDEBITO) +
             " MCP:TotalCredito " + rt::num_text(MCP.TOTALCREDITO));
        return true;
    }

    std::uint8_t run(std::uint8_t mode, PctGroup& group) {
        // Leaves before a parameter is read or a table opened, so a mode outside 1 to 3 has no
        // effect and counts as success.
        if (mode < 1 || mode > 3) return 0;
        debug = rt::to_number(LEERVSV("Prun0:ControlCuentas", 0, "debug saldos de cuentas",
                                      "Numerica", "0")) != 0;
        company = GLO.CIAUSR.clip();
        // TRC and VCT are tied to the second procedure, which alone reads them.
        rt::OpenedHere cuz(CUZ), cui(CUI), sac(SAC), mcp(MCP), trc(TRC, saldos_contables),
            vct(VCT, saldos_contables);
        if (saldos_contables) {
            VCT.clear();
            VCT.COMPANIA = company;
            // GLO.FCIERRE is set before the unit begins, so it keeps the new date even if the
            // posting is undone. Without a VCT row it keeps its earlier value.
            if (VCT.get(VCT.VCTLLAVE)) {
                GLO.FCIERRE = VCT.FECHACIERRE;
            } else {
                VCT.clear();
            }
        }
        rt::Connection& c = rt::thread_connection();
        rt::Transaction tx(c);
        if (!tx.active()) {
            fail("XOBEQ:CONTROLCUENTAS BEGIN " + rt::driver_message());
            return 1;
        }
        // One posting at a time moves the company's balances.
        if (!c.lock_in_transaction("SAC " + rt::upper(company))) {
            fail("XOBEQ:CONTROLCUENTAS LOCK " + rt::driver_message());
            return 1;
        }
        bool ok = true;
        // The old line goes out before the new one comes in, and the new one is tried only if that
        // worked. Changing a debit of 100 to 150 on the same account and indices gives -100 and
        // then +150, a net 50.
        if (mode == 2) {
            ok = apply(9, false, from_group(group), 0) && apply(1, false, from_mch(), 0);
        } else {
            ok = apply(mode == 1 ? 1 : 3, mode == 3, from_mch(), mode == 1 ? 1 : -1);
        }
        if (!ok || !tx.commit()) {
            // A refused statement has already been traced and counted; this reports just the
            // failed commit, so one call counts one failure.
            if (!failed) fail("XOBEQ:CONTROLCUENTAS COMMIT " + rt::driver_message());
            tx.rollback();
            return 1;
        }
        return 0;
    }
};

}  // namespace

namespace XOBEQ {
// The group is read in mode 2 only; modes 1 and 3 work from MCH's buffer.
std::uint8_t CONTROLCUENTAS(std::uint8_t mode, PctGroup& group) {
    return Balances{}.run(mode, group);
}
}  // namespace XOBEQ

// Runs the same steps with the flag set, which changes the index rules, the row identifiers and
// the way debug text is shown, and skips the opening balances.
std::uint8_t SALDOSCONTABLES(std::uint8_t mode, PctGroup& group) {
    Balances b;
    b.saldos_contables = true;
    return b.run(mode, group);
}
