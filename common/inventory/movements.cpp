/*
 * Completes a movement held in MVM's buffer and writes it together with the article's monthly
 * balance. The table buffers and the session globals are shared state: completing a movement looks
 * up its type and article and fills in the derived fields, while writing switches the globals to
 * the movement's own company, warehouse and period for as long as the balance is rebuilt. For a
 * change or a removal, the earlier values are passed in as a group, which can be taken from the
 * buffer while it still holds them.
 */
#include "common/inventory/movements.h"

#include "common/inventory.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/mvm.h"
#include "data/tables/tra.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace inventory {

namespace {

// Pads to the width the month and day are stored with: 3 gives "03", 12 stays "12".
std::string movement_two_digits(long n) {
    return (n < 10 ? "0" : "") + rt::num_text(n);
}

// The session's company, warehouse, period and kind of cost while a movement of another is
// balanced, given back when it ends.
class RecordedMovementSession {
  public:
    // Saves the globals first, then overwrites them from MVM's buffer, so the buffer must already
    // hold the movement's company, warehouse, year and month.
    RecordedMovementSession()
        : company_(GLO.CIAUSR.clip()),
          warehouse_(GLO.BODEGA.clip()),
          year_(GLO.ANO.clip()),
          month_(GLO.MES.clip()),
          cost_kind_(GLO.TIPO_COSTO.clip()) {
        GLO.CIAUSR = MVM.COMPANIA.clip();
        GLO.BODEGA = MVM.BODEGA.clip();
        GLO.ANO = MVM.ANO.clip();
        GLO.MES = MVM.MES.clip();
        // The saved kind stays blank, so the destructor gives back the blank and not "H".
        if (cost_kind_.empty()) GLO.TIPO_COSTO = "H";
    }
    ~RecordedMovementSession() {
        GLO.CIAUSR = company_;
        GLO.BODEGA = warehouse_;
        GLO.ANO = year_;
        GLO.MES = month_;
        GLO.TIPO_COSTO = cost_kind_;
    }
    // A copy would restore the globals a second time, at the end of its own life.
    RecordedMovementSession(const RecordedMovementSession&) = delete;
    RecordedMovementSession& operator=(const RecordedMovementSession&) = delete;

  private:
    std::string company_, warehouse_, year_, month_, cost_kind_;
};

}  // namespace

// Copies the buffer as it stands, so it has to be called before the new values of a change are put
// there. The quantity goes to VALOR and the debit or credit side to TIPO.
PctMovementGroup movement_values() {
    PctMovementGroup p;
    p.TRANS = MVM.TRANS.clip();
    p.ARTICULO = MVM.ARTICULO.clip();
    p.UBICACION = MVM.UBICACION.clip();
    p.IDTERCERO = MVM.IDTERCERO.clip();
    p.CCOSTO = MVM.CCOSTO.clip();
    p.AREA = MVM.AREA.clip();
    p.DPTO = MVM.DPTO.clip();
    p.GRUPO = MVM.GRUPO.clip();
    p.SUBGRUPO = MVM.SUBGRUPO.clip();
    p.SECCION = MVM.SECCION.clip();
    p.SUCURSAL = MVM.SUCURSAL.clip();
    p.PROYECTO = MVM.PROYECTO.clip();
    p.LOTENROINTERNO = MVM.LOTENROINTERNO.clip();
    p.VALOR = MVM.Q_MVMES;
    p.TIPO = MVM.DB_CR.clip();
    return p;
}

// Both lookups come before the derived fields are set, so a refusal leaves MVM's buffer as given
// except for the upper-cased type.
bool complete_movement(std::string& why) {
    MVM.TRANS = rt::upper(MVM.TRANS.clip());
    TRA.clear();
    TRA.COMPANIA = MVM.COMPANIA.clip();
    TRA.TRANS = MVM.TRANS.clip();
    if (!TRA.get(TRA.TRALLAVE)) {
        why = "el tipo de transacción " + MVM.TRANS.clip() + " no existe";
        return false;
    }
    ART.clear();
    ART.COMPANIA = MVM.COMPANIA.clip();
    ART.BODEGA = MVM.BODEGA.clip();
    ART.ARTICULO = MVM.ARTICULO.clip();
    if (!ART.get(ART.ARTLLAVE)) {
        why = "el artículo " + MVM.ARTICULO.clip() + " no existe en la bodega " + MVM.BODEGA.clip();
        return false;
    }
    rt::clear_error();
    // Without a date, the year, month and day already in the buffer are kept.
    if (MVM.F_TRANS != rt::no_date) {
        MVM.ANO = rt::num_text(rt::year_of(MVM.F_TRANS));
        MVM.MES = movement_two_digits(rt::month_of(MVM.F_TRANS));
        MVM.DIA = movement_two_digits(rt::day_of(MVM.F_TRANS));
    }
    // A unit cost of 2.5 and a quantity of 4 give a total of 10.
    MVM.COSTO_TOTAL = MVM.COSTO * MVM.Q_MVMES;
    MVM.DB_CR = TRA.DB_CR.clip();
    MVM.GRUPOART = ART.GRUPO.clip();
    MVM.SUBGRUPOART = ART.SUBGRUPO.clip();
    MVM.CANTIDAD = MVM.Q_MVMES;
    // A unit given with the movement takes precedence over the article's.
    if (MVM.UND.blank()) MVM.UND = ART.UND.clip();
    return true;
}

bool write_movement(MovementWrite how, const PctMovementGroup& previous, std::string& why) {
    // Declared before the transaction, so it is destroyed after it and the globals stay the
    // movement's until the unit has ended.
    const RecordedMovementSession session;
    // The balance procedure's result is not returned to this function; a rise in this count is how
    // its failure is noticed.
    const long failures = rt::failure_count();
    rt::Connection& c = rt::thread_connection();
    rt::Transaction tx(c);
    if (!tx.active()) {
        why = "no se pudo iniciar la unidad: " + rt::driver_message();
        return false;
    }
    // The movement and its balance are written by one process at a time per article.
    if (!c.lock_in_transaction("SAI " + rt::upper(MVM.COMPANIA.clip()) + " " +
                               rt::upper(MVM.BODEGA.clip()) + " " +
                               rt::upper(MVM.ARTICULO.clip()))) {
        why = "no se pudo tomar el artículo: " + rt::driver_message();
        return false;
    }
    const bool written = how == MovementWrite::Remove   ? MVM.remove()
                         : how == MovementWrite::Change ? MVM.put()
                                                        : MVM.add();
    if (!written) {
        why = rt::error_text() + " " + rt::driver_message();
        return false;
    }
    // The balance reads the article's group from ART's buffer.
    ART.clear();
    ART.COMPANIA = MVM.COMPANIA.clip();
    ART.BODEGA = MVM.BODEGA.clip();
    ART.ARTICULO = MVM.ARTICULO.clip();
    // If the article is not found, the balance works from an empty buffer and not from what the
    // lookup left there.
    if (!ART.get(ART.ARTLLAVE)) ART.clear();
    rt::clear_error();
    // The enum's values 1, 2 and 3 are passed on as the action code, so they must not be
    // renumbered.
    SALDOART(static_cast<std::uint8_t>(how), previous);
    // The commit is tried only when no new failure was counted; otherwise the movement is rolled
    // back along with its balance.
    if (rt::failure_count() != failures || !tx.commit()) {
        tx.rollback();
        why = "el saldo del mes no se pudo rehacer (vea la traza)";
        return false;
    }
    return true;
}

}  // namespace inventory
