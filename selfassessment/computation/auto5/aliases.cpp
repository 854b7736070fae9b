// The record's aliases (other employee codes of the same person) and their salaries, the
// month's novelties period by period, the corrected return's administrator and salary type,
// and the health and pension entity codes of the record.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/emx.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"

namespace QIRNA::auto5 {

namespace {

// Settings and codes are compared through this, so neither padding nor letter case makes them
// differ.
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// Walks the entries directly, so the queue's buffer is left as it was.
bool in_aliases(const rt::Queue<QaliasEntry>& q, std::string_view code) {
    const std::string c = rt::clip(code);
    for (const QaliasEntry& e : q.entries())
        if (rt::clip(e.EMPLEADO.str()) == c) return true;
    return false;
}

// The buffer is reset so that nothing of the entry before is carried over. Duplicates are not
// checked here: both callers ask in_aliases first, since a code queued twice would have its salary
// added twice in VerAlias.
void add_alias(rt::Queue<QaliasEntry>& q, std::string_view code) {
    q.buffer = QaliasEntry{};
    q.buffer.EMPLEADO = rt::clip(code);
    q.add_sorted([](const QaliasEntry& a, const QaliasEntry& b) {
        return a.EMPLEADO.str() < b.EMPLEADO.str();
    });
}

}  // namespace

// Queues the person's other codes, then adds the salary of each one's affiliation to the service
// in ESV, which must be loaded on entry. With a base of 2,000,000 and aliases of 1,000,000 and
// 500,000, salbasalias ends at 1,500,000 and sal_bas at 3,500,000. ESE serves as the reading
// buffer and is left on the last alias tried, not on the record's own affiliation.
void Auto5::VerAlias() {
    salbasalias = 0;
    if (rt::clip(MOD.MNJALIAS.str()).empty()) return;
    // An early return on `ended` leaves entries in the queue, so it is emptied before filling as
    // well as at the end.
    QALIAS.free();
    debug(" Inicia Alias " + AMA.EMPLEADO.str());
    TALIAS = 0;
    if (up(MOD.MNJALIAS.str()) == "SB")
        ALIAS_POR_EMP();
    else
        ALIAS_POR_EMX();
    if (ended) return;
    debug(" Records(QALIAS) " + rt::num_text(QALIAS.records()));
    if (QALIAS.records() == 0) return;
    // This comes after the test for an empty queue, so a record without aliases keeps its own
    // base. With the figures 2,000,000 own and 1,500,000 in aliases, sal_bas restarts at 0 and
    // ends at 1,500,000.
    if (rt::clip(DOCTO_LIQ) == "1") {
        // The record's own affiliation is retired: its base is the aliases' alone.
        salbasalias = sal_bas = cot_volaf = cot_volap = 0;
        debug(" SALARIO ALIAS " + rt::num_text(salbasalias) + " SALRIO BASICO " +
              rt::num_text(sal_bas) + " RETIRADO PAPA " + DOCTO_LIQ);
    }
    const std::string own = NVS_EMPLEADO;
    for (long i = 1; i <= QALIAS.records(); ++i) {
        QALIAS.get(i);
        ESE.clear();
        ESE.EMPLEADO = rt::clip(QALIAS.buffer.EMPLEADO.str());
        ESE.SERVICIO = ESV.SERVICIO.str();
        if (!ESE.get(ESE.ESELLAVE2)) continue;
        debug(" 8. ANTES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str());
        // Done before the state is tested and the salary summed, so that whatever it changes in
        // ESE counts in both.
        CARGA_ESE_PLANN();
        debug(" 8. DESPUES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str());
        if (rt::clip(ESE.ESTADO.str()) == "R") continue;
        // The alias's own novelties, selected by its code.
        NVS_EMPLEADO = rt::clip(QALIAS.buffer.EMPLEADO.str());
        CargarNVS();
        // Put back before `ended` is tested, so that an early return does not leave the alias's
        // code in place of the record's.
        NVS_EMPLEADO = own;
        if (ended) return;
        salbasalias += ESE.SAL_REP;
        sal_bas += ESE.SAL_REP;
        // With "S" the aliases add their salary but not their voluntary contributions.
        if (rt::clip(P.AporVolACU) != "S") {
            cot_volaf += ESE.COT_VOLAF;
            cot_volap += ESE.COT_VOLAP;
        }
        debug(" Mirando los ALIAS salbasalias$ " + rt::num_text(salbasalias) + " " +
              rt::num_text(sal_bas) + " " + EMPLEADO + " " + ESV.SERVICIO.str() + " " +
              rt::num_text(ESE.SAL_REP) + " " + P.AporVolACU);
    }
    QALIAS.free();
}

// Takes as aliases the IDEMPLEADO codes of the rows kept under the record's employee with a blank
// state. The count goes first, and a count of zero spares the second read. ERROR_SQL is given the
// outcome of a statement, and its true result ends the search.
void Auto5::ALIAS_POR_EMX() {
    const std::string code = FNSQLFMT(AMA.EMPLEADO.str());
    const std::string blank = FNSQLFMT(std::string_view(""));
    FILTRADO = "SELECT COUNT(*) FROM EMX  WHERE  EMX.EMPLEADO  = " + code + " AND " +
               " EMX.ESTADO  = " + blank;
    WDUM.clear();
    if (ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
    while (WDUM.next())
        TALIAS = static_cast<std::int32_t>(rt::to_whole(rt::to_number(WDUM.C1.str())));
    debug(" TALIAS# " + rt::num_text(TALIAS));
    if (TALIAS == 0) return;
    FILTRADO = "SELECT * FROM EMX  WHERE  EMX.EMPLEADO  = " + code + " AND " +
               " EMX.ESTADO  = " + blank + " ORDER BY EMX.TIPO_REL,EMX.EMPLEADO";
    if (ERROR_SQL(EMX.send_sql(FILTRADO))) return;
    while (EMX.next()) {
        const std::string kind = up(EMX.TIPO_REL.str());
        // Relations of any other kind are passed over, though they are included in TALIAS.
        if (kind != "N" && kind != "C") continue;
        if (in_aliases(QALIAS, EMX.IDEMPLEADO.str())) continue;
        add_alias(QALIAS, EMX.IDEMPLEADO.str());
        debug(" POR EMX ADICIONANDO QALIAS qALIAS:empleado " + rt::clip(EMX.IDEMPLEADO.str()));
    }
    // Running out of rows is the normal end of the loop; any other code means the reading broke
    // off and is reported.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

// Takes as aliases the employees whose IDEMPLEADOOR is the record's code and who have an
// affiliation, not in state R, to the same administrator, branch and service as ESV. ESV therefore
// has to hold the record's own administrator when this runs.
void Auto5::ALIAS_POR_EMP() {
    FILTRADO =
        " SELECT EMP.EMPLEADO FROM EMP,ESE  WHERE  EMP.EMPLEADO = ESE.EMPLEADO AND  "
        "ESE.EMP_SS = " +
        FNSQLFMT(ESV.EMP_SS.str()) + " AND " + " ESE.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
        " AND " + " ESE.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str()) + " AND " +
        " EMP.IDEMPLEADOOR = " + FNSQLFMT(AMA.EMPLEADO.str()) + " AND " + " ESE.ESTADO   <> " +
        FNSQLFMT("R") + " ORDER BY EMP.EMPLEADO";
    debug(" ALIAS_POR_EMP " + FILTRADO);
    WDUM.clear();
    if (ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
    // The codes are collected before any lookup in EMP, so the error code tested after the loop
    // belongs to this read alone.
    std::vector<std::string> codes;
    while (WDUM.next()) codes.push_back(rt::clip(WDUM.C1.str()));
    if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
    for (const std::string& c : codes) {
        // The lookup uses the shared EMP buffer, which no longer holds the earlier employee
        // afterwards.
        EMP.clear();
        EMP.EMPLEADO = c;
        if (!EMP.get(EMP.EMPLLAVE)) continue;
        if (in_aliases(QALIAS, c)) continue;
        add_alias(QALIAS, c);
        debug(" ADICIONANDO ALIAS_POR_EMP QALIAS qALIAS:empleado " + c);
    }
}

// Places each entry of QPRD in the queue's buffer and runs CARGANDO_NOVEDADES for it. INCATRAS is
// reset once, before the first period, not for each. VerAlias switches NVS_EMPLEADO around this
// call to have an alias's novelties loaded in place of the record's.
void Auto5::CargarNVS() {
    INCATRAS = 0;
    for (long i = 1; i <= MOD.QPRD.records(); ++i) {
        MOD.QPRD.get(i);
        CARGANDO_NOVEDADES();
        if (ended) return;
    }
}

// Goes on to the corrected records only for planilla type "N"; for the others it leaves ESE as
// read and CAMBIAESEAMA at 0.
void Auto5::CARGA_ESE_PLANN() {
    CAMBIAESEAMA = 0;
    // Built before BUSCAR_QAMA, so the closing trace repeats the salary type and administrator as
    // they were on entry; only CAMBIAESEAMA is read anew there.
    const std::string state = " Gin:tipo_planilla " + MOD.GIN.TIPO_PLANILLA.str() + " " +
                              rt::num_text(ESE.SAL_FIJO) + " " + ESE.EMP_SS.str() + " ";
    debug(" **CARGA_ESE_PLANN ESE:EMPLEADO " + ESE.EMPLEADO.str() + state +
          rt::num_text(CAMBIAESEAMA));
    if (up(MOD.GIN.TIPO_PLANILLA.str()) != "N") return;
    BUSCAR_QAMA();
    MOD.ANOI = std::string(rt::first_chars(CAT.ANO.str(), 4));
    MOD.MESI = std::string(rt::first_chars(CAT.MES.str(), 2));
    MOD.CNSCATI = CAT.CNSCAT;
    MOD.TIPOPLAI = std::string(rt::first_chars(CAT.TIPO_PLANILLA.str(), 1));
    debug(" **FIN CARGA_ESE_PLANN ESE:EMPLEADO " + ESE.EMPLEADO.str() + state +
          rt::num_text(CAMBIAESEAMA));
}

void Auto5::BUSCAR_QAMA() {
    trace(" --BUSCAR_QAMA ESE:EMPLEADO " + ESE.EMPLEADO.str() + " ESE:SERVICIO " +
          ESE.SERVICIO.str() + " ESE:SAL_FIJO " + rt::num_text(ESE.SAL_FIJO) + " ESE:EMP_SS " +
          ESE.EMP_SS.str() + " RECORDS(QAMA) " + rt::num_text(MOD.QAMA.records()));
    bool changed = false;
    const QamaEntry* q = apply_corrected_record(changed);
    if (q) {
        // The pointer's distance from the first entry, plus one, is the queue position: the fifth
        // entry is 4 away and gives 5. With no match, QAMA_INDEX keeps its earlier value.
        QAMA_INDEX = static_cast<std::int32_t>(q - MOD.QAMA.entries().data()) + 1;
        if (changed) CAMBIAESEAMA = 1;
        debug(" QAMA# " + rt::num_text(QAMA_INDEX) + " ESE:F_VIGENCIA " +
              rt::format_date(ESE.F_VIGENCIA, "@D6") + " " + rt::format_date(CAT.F_INI, "@D6") +
              " " + rt::format_date(CAT.F_FIN, "@D6") + " QAMA:SAL_REP " +
              rt::num_text(q->SAL_REP));
    }
    debug(" **FIN BUSCAR_QAMA ESE:SAL_FIJO " + rt::num_text(ESE.SAL_FIJO) + " ESE:EMP_SS " +
          ESE.EMP_SS.str() + " " + rt::num_text(CAMBIAESEAMA));
}

void Auto5::BUSCAR_ESV() {
    ESV.clear();
    ESV.EMP_SS = ESE.EMP_SS.str();
    ESV.SUCURSAL = ESE.SUCURSAL.str();
    ESV.SERVICIO = ESE.SERVICIO.str();
    // A miss clears the buffer, so CODIGO reads as empty and not as the key's half-filled record.
    if (!ESV.get(ESV.ESVLLAVE)) ESV.clear();
    debug(" ESV:EMP_SS " + ESV.EMP_SS.str() + " ESV:SUCURSAL " + ESV.SUCURSAL.str() +
          " ESV:SERVICIO " + ESV.SERVICIO.str() + " ESV:CODIGO " + ESV.CODIGO.str());
}

// A record that no longer exists is only flagged as gone; any other error is traced, counted as a
// failure and flagged as a failed write.
void Auto5::first_update_done(bool ok) {
    if (ok) return;
    if (rt::error_code() == rt::kRecordNotFound) {
        record_gone = true;
        return;
    }
    trace("2. ERROR PUT AMA AMA:EMPLEADO " + AMA.EMPLEADO.str() + " " + rt::error_text() +
          " PUT ama " + rt::driver_message());
    rt::count_failure();
    write_failed = true;
}

// Puts off the record's first update so that put_record can write it together with the last one in
// a single statement. Trace lines made in between are caught and written later, so they still come
// after whatever the update itself traces.
void Auto5::hold_first_update() {
    if (first_update_waits) first_update_alone();
    AMA.keep_buffer(first_update);
    first_update_waits = true;
    if (holding_updates) {
        // Its place among the lines; the lines after it wait behind it.
        held_updates.push_back(HeldUpdate{});
        held_updates.back().first = first_update;
        // Places count updates from 1, because 0 marks a plain trace line; the size just after the
        // push is this update's number.
        held_places.push_back({{}, held_updates.size(), false});
        watch_held_updates();
        return;
    }
    waiting_lines.clear();
    rt::set_before_trace_line([this](std::string_view line) {
        waiting_lines.emplace_back(line);
        return true;
    });
}

void Auto5::write_waiting_lines() {
    // The hook goes off first, or the lines appended below would be caught again.
    rt::set_before_trace_line(nullptr);
    std::vector<std::string> lines;
    lines.swap(waiting_lines);
    for (const std::string& line : lines) rt::append_trace_line(line);
}

void Auto5::first_update_alone() {
    if (!first_update_waits) return;
    first_update_waits = false;
    if (holding_updates) {
        // The records before it go first; then it goes alone, its lines behind it.
        send_held_updates();
        rt::set_before_statement(nullptr);
        rt::set_before_trace_line(nullptr);
        std::vector<HeldPlace> places;
        places.swap(held_places);
        held_updates.clear();
        AMA.put_back_buffer(first_update);
        first_update_done(AMA.put());
        for (const HeldPlace& p : places)
            if (p.update == 0) rt::append_trace_line(p.line);
        return;
    }
    rt::set_before_trace_line(nullptr);
    AMA.put_back_buffer(first_update);
    first_update_done(AMA.put());
    write_waiting_lines();
}

// Writes the record's last update, in one of three ways. When updates are held together it only
// stores a snapshot, and true then means held, not written: the real outcome reaches
// record_written when the group is sent. With a first update waiting alone, one write covers both.
// With none waiting it is a plain write.
bool Auto5::put_record() {
    if (holding_updates && first_update_waits) {
        const std::int64_t id = AMA.CNSAMA;
        // A snapshot keeps the fields in the table's order, so the identity field's offset finds
        // the row's number in each held one.
        const auto at = static_cast<std::size_t>(AMA.identity() - AMA.fields().data());
        // One statement writes a row once: the same row's earlier update goes first.
        for (const HeldUpdate& u : held_updates) {
            if (u.has_last && std::get<std::int64_t>(u.last[at]) == id) {
                // The record in hand is not finished yet, so it stays behind as the single held
                // update, and held_updates.back() below is still its own.
                send_held_updates();
                break;
            }
        }
        first_update_waits = false;
        HeldUpdate& u = held_updates.back();
        u.last = AMA.snapshot();
        u.has_last = u.ended = true;
        // A second place, marked as the end, fixes where among the trace lines the outcome of this
        // record is to be told.
        held_places.push_back({{}, held_updates.size(), true});
        last_update_held = true;
        // The smaller limit decides: with 50 of one and 40 of the other, the fortieth update sends
        // the group.
        if (held_updates.size() >= std::min(kUpdatesTogether, rt::most_rows_put_together(AMA)))
            send_held_updates();
        return true;
    }
    if (holding_updates) send_held_updates();  // what waits goes before a record's own write
    if (!first_update_waits) return AMA.put();
    const bool ok = AMA.put();
    if (ok || rt::storage_failed() || rt::error_code() == rt::kRecordNotFound) {
        // Written with the last one; or the run stops here, where the last one failed; or
        // the record is gone.
        first_update_waits = false;
        write_waiting_lines();
        return ok;
    }
    // The joint write was refused, so the two are made one after the other as they came.
    // first_update_alone puts the first buffer back into AMA, hence the copy of the last one,
    // restored for the second try.
    rt::BufferCopy last;
    AMA.keep_buffer(last);
    first_update_alone();
    AMA.put_back_buffer(last);
    return AMA.put();
}

// Settles a first update whose last one was not made. Working record by record, it is written
// alone, unless an exception is unwinding, when only its trace lines are written.
void Auto5::end_first_update() {
    if (!first_update_waits) return;
    if (holding_updates) {
        // A record that ends before its last update (the run stops) writes nothing: its
        // place goes, its lines stay.
        first_update_waits = false;
        if (!held_updates.empty() && !held_updates.back().ended) {
            // The unfinished update is the last one, so the size is its number. Its place is
            // erased along with it, or that place would point past the end of held_updates.
            const std::size_t at = held_updates.size();
            held_places.erase(std::remove_if(held_places.begin(), held_places.end(),
                                             [&](const HeldPlace& p) { return p.update == at; }),
                              held_places.end());
            held_updates.pop_back();
        }
        // While an exception unwinds nothing is sent, and the finished updates stay held.
        if (std::uncaught_exceptions() == 0) send_held_updates();
        return;
    }
    if (std::uncaught_exceptions() > 0) {
        first_update_waits = false;
        write_waiting_lines();
        return;
    }
    first_update_alone();
}

void Auto5::watch_held_updates() {
    rt::set_before_statement([this] {
        // A read of another table cannot see the updates waiting.
        const std::string_view ahead = rt::statement_ahead();
        // An empty text tells nothing about the tables involved, so it sends the updates just as a
        // statement naming this table does.
        if (!ahead.empty() && !rt::names_table(ahead, AMA.name())) return;
        send_held_updates();
    });
    rt::set_before_trace_line([this](std::string_view line) {
        held_places.push_back({std::string(line), 0, false});
        return true;
    });
}

// Sends the finished updates, as one statement where possible, then replays the places in order,
// so that trace lines and outcomes come out in the sequence of separate writes. The hooks come off
// first because the writes and lines made here would otherwise come back into it.
void Auto5::send_held_updates() {
    if (held_updates.empty() && held_places.empty()) return;
    rt::set_before_statement(nullptr);
    rt::set_before_trace_line(nullptr);
    // The record in hand (its last update not made yet) stays, with the lines after its place.
    std::vector<HeldUpdate> updates;
    std::vector<HeldPlace> places;
    updates.swap(held_updates);
    places.swap(held_places);
    // With three updates, the third unfinished, everything before place 3 is sent. Place 3 and the
    // lines after it go back to held_places, and the number becomes 1 because that update is now
    // the only one held.
    if (!updates.empty() && !updates.back().ended) {
        const std::size_t at = updates.size();
        const auto from = std::find_if(places.begin(), places.end(),
                                       [&](const HeldPlace& p) { return p.update == at; });
        held_places.assign(std::make_move_iterator(from), std::make_move_iterator(places.end()));
        places.erase(from, places.end());
        held_places.front().update = 1;
        held_updates.push_back(std::move(updates.back()));
        updates.pop_back();
    }
    std::vector<rt::RecordSnapshot> rows;
    for (const HeldUpdate& u : updates) rows.push_back(u.last);
    const rt::RecordSnapshot buffer = AMA.snapshot();
    // The replay reuses these flags and the AMA buffer for each record sent; all three are
    // restored at the end for the record in hand.
    const bool failed = write_failed, gone = record_gone;
    // A record alone goes as any record does.
    const bool together = rows.size() > 1 && rt::put_rows_together(AMA, rows);
    for (const HeldPlace& p : places) {
        if (p.update == 0) {
            rt::append_trace_line(p.line);
            continue;
        }
        HeldUpdate& u = updates[p.update - 1];
        // Each place puts its own record back in AMA first, since the write, the error trace and
        // record_written all work on that buffer.
        AMA.restore(u.last);
        if (!p.end) {
            // Where its first update was made: the two as one, or one after the other.
            write_failed = record_gone = false;
            if (together) {
                u.written = true;
                continue;
            }
            // The last state is tried first, as it covers both updates. Success, a storage error
            // or a missing record settles it; any other refusal writes the first update here and
            // leaves the last for the end place.
            u.written = AMA.put();
            if (u.written || rt::storage_failed() || rt::error_code() == rt::kRecordNotFound)
                continue;
            u.first_alone = true;
            AMA.put_back_buffer(u.first);
            first_update_done(AMA.put());
            continue;
        }
        bool written = u.written;
        // The second try of the last update, made after the trace lines that lie between the two.
        if (u.first_alone) written = AMA.put();
        record_written(written, record_is_gone(written));
        // A storage error stops the records, and the lines after, where it stops one alone.
        if (!written && rt::storage_failed()) break;
    }
    AMA.restore(buffer);
    write_failed = failed;
    record_gone = gone;
    // With no record in hand the hooks stay off until hold_first_update sets them for the next
    // one.
    if (!held_updates.empty()) watch_held_updates();
}

// Discards the held updates without writing them, but still writes the trace lines caught
// meanwhile, in their order.
void Auto5::drop_held_updates() {
    rt::set_before_statement(nullptr);
    rt::set_before_trace_line(nullptr);
    held_updates.clear();
    std::vector<HeldPlace> places;
    places.swap(held_places);
    for (const HeldPlace& p : places)
        if (p.update == 0) rt::append_trace_line(p.line);
}

// Finds the health and pension codes through the employee's affiliation to each service in QSER.
// When two services share a type the later one found wins, and a type with no affiliation leaves
// its code empty in the record.
void Auto5::BUSCARCOD_() {
    std::string health, pension;
    debug(" INICIA BUSCARCOD_ RECORDS(QSER) " + rt::num_text(MOD.QSER.records()));
    for (long i = 1; i <= MOD.QSER.records(); ++i) {
        MOD.QSER.get(i);
        ESE.clear();
        ESE.EMPLEADO = AMA.EMPLEADO.str();
        ESE.SERVICIO = MOD.QSER.buffer.SERVICIO.str();
        if (!ESE.get(ESE.ESELLAVE2)) continue;
        debug(" 7. ANTES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str());
        // Has to come before BUSCAR_ESV, which looks up the administrator and branch that ESE
        // holds after it.
        CARGA_ESE_PLANN();
        debug(" 7. DESPUES DE CARGA_ESE_PLANN EMPLEADO " + ESE.EMPLEADO.str());
        const std::string kind = rt::clip(MOD.QSER.buffer.TIPO.str());
        if (kind == "P") {
            BUSCAR_ESV();
            pension = ESV.CODIGO.str();
        } else if (kind == "S") {
            BUSCAR_ESV();
            health = ESV.CODIGO.str();
        }
    }
    debug(" FIN BUSCARCOD_ ama:cod_neps " + AMA.COD_NEPS.str() + " ama:cod_nafp " +
          AMA.COD_NAFP.str());
    AMA.COD_NEPS = health;
    AMA.COD_NAFP = pension;
    debug(" --2 Actualizar ama empleado " + rt::num_text(AMA.IBC) + " " +
          rt::num_text(AMA.DIAS_COT) + " " + AMA.SERVICIO.str());
    // Called once both codes are in AMA, because it keeps a copy of the buffer as it stands.
    hold_first_update();
    // The loop used ESV for the health and pension administrators, so it is loaded again with the
    // record's own, or cleared when there is none.
    ESV.clear();
    ESV.EMP_SS = AMA.EMP_SS.str();
    ESV.SUCURSAL = AMA.SUCURSAL.str();
    ESV.SERVICIO = AMA.SERVICIO.str();
    if (!ESV.get(ESV.ESVLLAVE)) ESV.clear();
}

}  // namespace QIRNA::auto5
