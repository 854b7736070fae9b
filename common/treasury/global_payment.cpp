// The global payment of the payment orders in GLO.QGCIG.
#include <fstream>
#include <string>
#include <vector>

#include "common/open_file.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/cigt.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/replacement_file.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"

namespace {

// The first insert counts too: attempt 0 uses the number already stamped on the orders, and
// attempts 1 to 9 each build another.
constexpr int kGlobalPaymentNumberTries = 10;

// Reads the whole trace file as it stands now. A file that cannot be opened gives an empty list,
// so the caller then counts from zero.
std::vector<std::string> trace_file_lines() {
    std::vector<std::string> lines;
    std::ifstream in(rt::trace_path());
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

// Stamps one number on the CIGH, CIGD and CIG rows of the queued orders, then adds the CIGT row
// with their sum, in one transaction. After a commit the queue holds a single entry for the
// payment; after a failure it still holds the orders. The trace excerpt at the end is produced in
// both cases.
void CREAR_CIGT() {
    if (GLO.QGCIG.records() == 0) return;
    // The trace is kept: the lines from here on are the call's own.
    const std::size_t trace_from = trace_file_lines().size();
    rt::OpenedHere cigt(CIGT), wdum(WDUM);
    bool error = false;
    double total = 0;
    std::string number = treasury::dated_clock_number();
    rt::Transaction unit;
    // The last entry read outlives the loop: it gives the CIGT row its IDTERCERO and is the base
    // of the entry left in the queue.
    QgcigEntry last;
    for (long i = 1; i <= GLO.QGCIG.records(); ++i) {
        if (!GLO.QGCIG.get(i)) continue;
        last = GLO.QGCIG.buffer;
        total += last.VALOR;
        const std::string order = FNSQLFMT(last.CNSCIG.clip());
        const struct {
            const char* table;
            std::string statement;
        } updates[] = {
            {"CIGH", "UPDATE CIGH SET CNSCIGT = " + FNSQLFMT(number) + " WHERE " +
                         "CIGH.CNSCIG = " + order},
            {"CIGD", "UPDATE CIGD SET CNSCIGT = " + FNSQLFMT(number) + "," +
                         "ESTADO = " + FNSQLFMT("1") + " WHERE " + "CIGD.CNSCIG = " + order},
            {"CIG",
             "UPDATE CIG SET CNSCIGT = " + FNSQLFMT(number) + " WHERE " + "CIG.CNSCIG = " + order},
        };
        for (const auto& u : updates) {
            // A failed update does not stop the loop, so each failing table and order gets its own
            // trace line. The flag then skips the insert and leads to the rollback.
            if (!WDUM.send_sql(u.statement)) {
                trace_line(std::string("ERROR AL ACTUALIZAR ORDENES (") + u.table + ") " +
                           rt::clip(rt::driver_message()));
                rt::count_failure();
                error = true;
            }
        }
    }
    if (!error) {
        // A number another payment took (the same hundredth) is built again.
        bool written = false;
        for (int attempt = 0; attempt < kGlobalPaymentNumberTries && !written; ++attempt) {
            if (attempt > 0) {
                // The orders already carry the refused number, so they are stamped again before
                // the next insert; otherwise they would point to another payment's row.
                number = treasury::dated_clock_number(100L * attempt);
                for (const char* table : {"CIGH", "CIGD", "CIG"}) {
                    for (const QgcigEntry& e : GLO.QGCIG.entries()) {
                        WDUM.send_sql(std::string("UPDATE ") + table +
                                      " SET CNSCIGT = " + FNSQLFMT(number) + " WHERE " + table +
                                      ".CNSCIG = " + FNSQLFMT(e.CNSCIG.clip()));
                    }
                }
            }
            // Read once per attempt, so FECHA and the separate year, month and day agree even when
            // midnight passes.
            const rt::Date today = rt::today();
            CIGT.clear();
            CIGT.COMPANIA = GLO.CIAUSR.clip();
            CIGT.CNSCIGT = number;
            CIGT.CLASE = rt::sub(GLO.CLASE_NOM.str(), 1, 1);
            CIGT.IDTERCERO = last.IDTERCERO.clip();
            CIGT.FECHA = today;
            CIGT.USUARIO = GLO.USUARIO.clip();
            CIGT.ORIGEN = "CF";
            CIGT.VALOR = total;
            CIGT.ESTADO = "G";
            CIGT.IND_BENEF = "0";
            CIGT.ANO = rt::num_text(static_cast<long>(rt::year_of(today)));
            CIGT.MES = treasury::month_text(rt::month_of(today));
            CIGT.DIA = treasury::month_text(rt::day_of(today));
            written = CIGT.add();
            // Only a duplicate key is worth another number. Other errors leave the loop with the
            // row unwritten, which is reported below.
            if (!written && rt::error_code() != rt::kDuplicateKey) break;
        }
        if (!written) {
            trace_line("ERROR AL CREAR PAGO, YA EXISTE (CIGT) " + rt::clip(rt::driver_message()));
            rt::count_failure();
            error = true;
        }
    }
    if (error) {
        unit.rollback();
    } else if (!unit.commit()) {
        trace_line("ERROR AL CREAR PAGO (CIGT) " + rt::clip(rt::driver_message()));
        rt::count_failure();
        error = true;
    } else {
        // The queue is emptied only once the commit has succeeded. The new entry takes the
        // payment's number and mark; its other fields stay those of the last order.
        GLO.QGCIG.free();
        GLO.QGCIG.buffer = last;
        GLO.QGCIG.buffer.CNSCIG = number;
        GLO.QGCIG.buffer.MARCA = "G";
        GLO.QGCIG.add();
    }
    // The call's own trace lines, shown with their program.
    const std::vector<std::string> lines = trace_file_lines();
    // With 40 lines before the call and 43 now, indexes 40 to 42 are copied; with no new lines
    // there is nothing to show.
    if (lines.size() <= trace_from) return;
    // Beside the trace; in a window of the desk, in its own folder, handed to the person.
    const std::string shown = rt::person_file(rt::trace_path() + ".pago-ordenes.txt");
    std::string text, why;
    for (std::size_t i = trace_from; i < lines.size(); ++i) text += lines[i] + "\n";
    // Put in its place whole: an earlier copy stays as it was when this one cannot be.
    if (!rt::write_whole_file(shown, text, why)) {
        // The payment is already committed or rolled back here, so a failed copy is traced and
        // counted but does not change it.
        trace_line("NO SE PUDO ESCRIBIR LA COPIA DE LA TRAZA DEL PAGO: " + why);
        rt::count_failure();
        return;
    }
    if (rt::hand_file(shown, "Pago de órdenes")) BRAM::O_ABRIRARCHIVO(0, shown);
}
