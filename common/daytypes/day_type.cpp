// The day type of a date and the day table that caches it.
#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/daytypes.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Makes a new string, for a value that is kept; the two comparisons below are for tests that need
// no copy.
std::string up_day_type(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
// The clipped text upper-cased is v; two texts clipped and upper-cased are the same.
bool is_day_type(std::string_view s, std::string_view v) {
    // Only `s` is folded, so `v` has to be given in upper case and without padding, as in "E".
    return rt::upper_equals(rt::clip_view(s), v);
}
// Two blank texts are equal here, so a caller for whom blank means "not set" must test that
// separately.
bool same(std::string_view a, std::string_view b) {
    return rt::same_upper(rt::clip_view(a), rt::clip_view(b));
}

// The switch that keeps the day table. Nothing after it reads VSV's buffer (nothing outside
// the named parameters' own reads does), so it is read as a site parameter: LEERVSV's value
// without restoring VSV's buffer each time.
thread_local params::SiteParameter carga_dnh("liq:CargaDNH", "Cargar Dias No Habiles",
                                             "Alfanumerica", "S");

// Answers one date. run() settles the calendar class, empties the day table when its entries may
// not be reused, and then takes the date from the table or reads it from DNH and adds it. Both
// ways meet in the buffer TBD, from which the result and the DNH fields are filled.
struct TomTip {
    rt::Date date{};
    bool debug = false;
    std::string CLASE;

    std::string run() {
        rt::OpenedHere dnh(DNH);
        // Entries of the day table carry a date but no calendar class, so those made with the
        // payroll class would give wrong answers for the vacation class; the table is emptied
        // before the class changes.
        if (is_day_type(VSY.MNJ_VACAC, "E")) {
            GLO.TAB_D.free();
            CLASE = EMP.CLASE_VAC.clip();
        } else {
            CLASE = EMP.CLASE_NOM.clip();
        }
        debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugDNH")) != 0;
        const std::string carga = up_day_type(carga_dnh.value());
        const std::string fija(
            rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Liq:DNHFija"), 4));
        const std::string reem(
            rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Liq:DNHReem"), 4));
        if (debug) {
            trace_line(" ************** INICIA O_TOMTIP TBD:TipDia  pFchBsq " + trace_date(date) +
                       " LOC:CLASE " + CLASE + " RECORDS(Glo:TAB_D) " +
                       rt::num_text(GLO.TAB_D.records()) + " VSY:MNJ_VACAC " + VSY.MNJ_VACAC +
                       " liq:CargaDNH " + carga + " TBC:POL_PERIOD " + TBC.POL_PERIOD +
                       " TBC:POL_DEF " + TBC.POL_DEF + " Liq:DNHFija " + fija + " Liq:DNHReem " +
                       reem);
        }
        // With the table emptied on each call, the search below finds nothing and the date is read
        // from DNH again.
        if (carga == "N") GLO.TAB_D.free();
        // Outside a concept computation the table never keeps more than this one date.
        if (rt::clip_view(TBC.POL_PERIOD).empty()) GLO.TAB_D.free();
        if (debug) {
            trace_line(" ANTES CargarTAB_D RECORDS(Glo:TAB_D) " +
                       rt::num_text(GLO.TAB_D.records()));
        }
        // Replaces one calendar class by another: with Liq:DNHFija "A1" and Liq:DNHReem "B2", an
        // employee of class "a1" is looked up in B2. A blank replacement leaves the class alone.
        if (same(fija, CLASE) && !rt::clip(reem).empty()) {
            CLASE = rt::clip(reem);
            if (debug) trace_line(" NUEVO LOC:CLASE " + CLASE);
        }

        // The buffer may hold a row from earlier work; clearing it keeps that row's fields from
        // being taken for this date's if the statement is refused.
        DNH.clear();
        // A hit also loads the entry into TBD, which is why the code after this block can read TBD
        // without knowing which way was taken.
        if (find_day_table_entry(date) == 0) {
            // TBD still holds the last entry used, so it is reset first; otherwise its NO_HABIL
            // and IND_FEST could pass to this date. The default type is set before the query and
            // replaced only if a calendar row is found.
            TBD = TbdEntry{};
            TBD.FchDia = date;
            TBD.TipDia = VSY.CLASE_DIA.str();
            const std::string statement =
                "SELECT * FROM DNH  WHERE DNH.CLASE = " + FNSQLFMT(CLASE) + " AND " +
                "DNH.F_NOHABIL = " + FNSQLFMT(rt::format_date(date, "@D12")) + " " +
                "ORDER BY DNH.F_NOHABIL DESC";
            if (debug) trace_line(" FILTRADO DNH " + statement);
            // On refusal the default type is returned and nothing is added to the table, so a
            // later call for the date asks DNH again instead of repeating a guess.
            if (!DNH.send_sql(statement)) {
                short_stop();
                return VSY.CLASE_DIA.str();
            }
            const bool found = DNH.next();
            if (found) {
                TBD.TipDia = DNH.CLASE_DIA.str();
                TBD.NO_HABIL = 1;
            } else {
                // Makes IND_FEST blank for the copy below, so that a date outside the calendar
                // carries no holiday flag.
                DNH.clear();
            }
            TBD.IND_FEST = DNH.IND_FEST.str();
            if (debug) {
                trace_line(" DNH:CLASE " + DNH.CLASE + " DNH:F_NOHABIL " +
                           trace_date(DNH.F_NOHABIL) + " DNH:CLASE_DIA " + DNH.CLASE_DIA +
                           " ENCONTADRODNH# " + (found ? "1" : "0"));
            }
            add_day_table_entry();
        }
        // Done for cached dates too, because callers may read the type and flag from DNH, and on a
        // hit no DNH row was read.
        DNH.CLASE_DIA = TBD.TipDia.str();
        DNH.IND_FEST = TBD.IND_FEST.str();
        if (debug) {
            trace_line(" fin Fecha O_TOMTIP TBD:FchDia " + trace_date(TBD.FchDia) + " TBD:TipDia " +
                       TBD.TipDia + " TBD:IND_FEST " + TBD.IND_FEST + " VSY:CLASE_DIA " +
                       VSY.CLASE_DIA);
        }
        return TBD.TipDia.str();
    }
};

// The one ordering of the day table. The search and the insertion must both use it, since a binary
// search over entries sorted otherwise would miss dates.
bool earlier(const TbdEntry& a, const TbdEntry& b) {
    return a.FchDia < b.FchDia;
}

}  // namespace

// Binary search for the first entry not earlier than the date. With the 3rd, 5th and 8th stored,
// the 5th is found at index 1 and gives 2; the 6th stops at the 8th, which is another date, and
// gives 0.
long find_day_table_entry(rt::Date date) {
    const auto& entries = GLO.TAB_D.entries();
    TbdEntry key;
    key.FchDia = date;
    auto it = std::lower_bound(entries.begin(), entries.end(), key, earlier);
    if (it == entries.end() || it->FchDia != date) return 0;
    const long pos = static_cast<long>(it - entries.begin()) + 1;
    GLO.TAB_D.get(pos);
    return pos;
}

// Does not check whether the date is already there: O_TOMTIP and fill_day_table search first and
// add only on a 0. TBD must be complete before the call.
void add_day_table_entry() {
    GLO.TAB_D.add_sorted(earlier);
}

// Shifts a weekday counted from 0: Sunday goes from 0 to 1 and Saturday from 6 to 7.
long weekday_number(rt::Date date) {
    return rt::weekday_of(date) + 1;
}

std::string O_TOMTIP(rt::Date date) {
    TomTip job;
    job.date = date;
    return job.run();
}

// Reads the calendar rows of the range with one statement and merges them with the run of dates,
// instead of one query per date. The class is used as given, without the Liq:DNHFija replacement
// that O_TOMTIP makes. If `from` is after `to`, no date is added and the result is true. TBD is
// overwritten.
bool fill_day_table(std::string_view calendar_class, rt::Date from, rt::Date to) {
    rt::OpenedHere dnh(DNH);
    const std::string statement =
        "SELECT * FROM DNH  WHERE DNH.CLASE = " + FNSQLFMT(rt::clip(calendar_class)) + " AND " +
        "DNH.F_NOHABIL >= " + FNSQLFMT(rt::format_date(from, "@D12")) + " AND " +
        "DNH.F_NOHABIL <= " + FNSQLFMT(rt::format_date(to, "@D12")) + " ORDER BY DNH.F_NOHABIL";
    // Tested before any entry is added, so a refusal cannot leave the range half filled.
    if (!DNH.send_sql(statement)) return false;
    std::vector<TbdEntry> rows;
    while (DNH.next()) {
        TbdEntry e;
        e.FchDia = DNH.F_NOHABIL;
        e.TipDia = DNH.CLASE_DIA.str();
        e.IND_FEST = DNH.IND_FEST.str();
        e.NO_HABIL = 1;
        rows.push_back(e);
    }
    // Rows and dates both rise, so this index only moves forward. For the 1st to the 4th with a
    // row on the 3rd, it waits at that row while the 1st and 2nd take the default type, serves the
    // 3rd and is passed on the 4th.
    std::size_t next_row = 0;
    for (rt::Date d = from; d <= to; ++d) {
        while (next_row < rows.size() && rows[next_row].FchDia < d) ++next_row;
        // An entry already in the table wins over the calendar row just read. Its row is skipped
        // when the next date comes.
        if (find_day_table_entry(d) != 0) continue;
        if (next_row < rows.size() && rows[next_row].FchDia == d) {
            // If the calendar has two rows for a date, the first is used and the second is passed
            // over at the next date.
            TBD = rows[next_row];
        } else {
            // Starts from an empty entry, so NO_HABIL and the holiday flag of the previous date
            // are not carried into an ordinary one.
            TBD = TbdEntry{};
            TBD.FchDia = d;
            TBD.TipDia = VSY.CLASE_DIA.str();
        }
        add_day_table_entry();
    }
    return true;
}
