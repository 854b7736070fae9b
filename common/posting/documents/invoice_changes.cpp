// An invoice's changes carried to the payment orders that are to pay it and are not paid:
// the invoice number on their items, their accounting lines from the invoice's items, and
// the bank movement of each order that has one made again.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace {

// Brings unpaid payment orders up to date with an invoice that has been changed. FN_CHGFCT takes
// the invoice from FCT's buffer, so the caller must have it loaded, and works in three passes
// inside one transaction: the number on the order items, the accounting lines from FCTI, then the
// bank movement of each order. A later pass starts only when the ones before it met no error. The
// result is 0 when done or when no open order item names the invoice, and 1 after a failure, which
// traced() has written to the trace and counted.
void traced(const std::string& text) {
    trace_line(text);
    rt::count_failure();
}

}  // namespace

std::uint8_t FN_CHGFCT() {
    const std::string key = FNSQLFMT(FCT.CNSFCT.clip());
    const std::string number = FCT.N_FACTURA.clip();
    // An order item counts as open while its ESTADO is a single blank. The same literal limits the
    // search, both kinds of update and the list of orders, so items in another state keep what
    // they have.
    const std::string open = FNSQLFMT(" ");
    rt::OpenedHere wdum(WDUM), fcti(FCTI), cig(CIG), cigd(CIGD);

    // Any row will do: no row limit, which the engines spell each its own way.
    const std::string search =
        " SELECT CNSCIG FROM CIGD  WHERE  CNSFCT = " + key + " AND " + " ESTADO = " + open;
    WDUM.clear();
    if (!WDUM.send_sql(search)) {
        traced("ERROR EN SENTENCIA SQL " + rt::clip(search) + " AL BUSCAR CIGD DE LA FACTURA " +
               number);
        return 1;
    }
    const bool any = WDUM.next();
    // Reads the remaining rows away, so that WDUM is free for the statements that follow.
    while (any && WDUM.next()) {
    }
    if (!any) return 0;

    // One transaction, so another process sees the orders before or after the whole carry;
    // what a failure leaves done stays, and a posting that called it undoes it with itself.
    rt::Transaction unit;
    std::uint8_t result = 0;
    // Records a failure without leaving, so a loop can go on and report more than one; the code
    // after each call decides whether to stop.
    auto failed = [&](const std::string& text) {
        traced(text);
        result = 1;
    };
    const std::string renumber = " UPDATE CIGD SET  N_FACTURA = " + FNSQLFMT(number) + " WHERE " +
                                 " CNSFCT = " + key + " AND " + " ESTADO = " + open;
    // active() is tested first, so no statement is sent when the transaction did not start.
    if (!unit.active() || !WDUM.send_sql(renumber)) {
        failed("ERROR AL ACTUALIZAR FACTURA " + number + " MODIFICADA EN ORDEN DE PAGO " +
               rt::clip(renumber));
        unit.commit();
        return 1;
    }

    const std::string read_items = " SELECT * FROM FCTI WHERE  FCTI.CNSFCT = " + key;
    if (!FCTI.send_sql(read_items)) {
        failed("ERROR EN SENTENCIA SQL " + rt::clip(read_items) + " AL ACTUALIZAR FACTURA " +
               number);
        unit.commit();
        return 1;
    }
    // The updates are gathered here and sent after the read of FCTI has ended, so none runs while
    // its rows are still being fetched.
    std::vector<std::string> updates;
    while (FCTI.next()) {
        std::string s = " UPDATE CIGH SET  IMPUTACION = " + FNSQLFMT(FCTI.IMPUTACION.clip());
        const std::pair<const char*, std::string> fields[] = {
            {" DB_CR = ", FCTI.DB_CR.clip()},         {" CXP_CXC = ", FCTI.CXP_CXC.clip()},
            {" DETALLE = ", FCTI.DETALLE.clip()},     {" CCOSTO = ", FCTI.CCOSTO.clip()},
            {" PROYECTO = ", FCTI.PROYECTO.clip()},   {" DPTO = ", FCTI.DPTO.clip()},
            {" AREA = ", FCTI.AREA.clip()},           {" SECCION = ", FCTI.SECCION.clip()},
            {" UBICACION = ", FCTI.UBICACION.clip()}, {" GRUPO = ", FCTI.GRUPO.clip()},
            {" SUBGRUPO = ", FCTI.SUBGRUPO.clip()},   {" PRODUCTO = ", FCTI.PRODUCTO.clip()},
            {" SUCURSAL = ", FCTI.SUCURSAL.clip()},   {" IDTERCERO = ", FCTI.IDTERCERO.clip()}};
        for (const auto& [name, value] : fields) s += std::string(",") + name + FNSQLFMT(value);
        // An item finds its accounting lines by invoice key and instalment: the item with N_CUOTA
        // 2 changes only the open CIGH rows of that key with N_CUOTA 2.
        s += std::string(" WHERE ") + " CNSFCT = " + FNSQLFMT(FCTI.CNSFCT.clip()) + " AND " +
             " N_CUOTA = " + std::to_string(FCTI.N_CUOTA) + " AND " + " ESTADO = " + open;
        updates.push_back(s);
    }
    // next() is false at the end of the rows and also on a failed read. Only the end-of-rows code
    // means the list is complete, and no update is sent from a partial one.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        failed("ERROR EN SENTENCIA SQL " + rt::clip(read_items) + " AL ACTUALIZAR FACTURA " +
               number);
        unit.commit();
        return 1;
    }
    // A refused update does not stop the others, so the trace names each one that failed; the test
    // after the loop then keeps the movements from being made.
    for (const std::string& s : updates) {
        if (!WDUM.send_sql(s)) {
            failed("ERROR AL ACTUALIZAR FACTURA " + number + " MODIFICADA EN ORDEN DE PAGO " +
                   rt::clip(s));
        }
    }
    if (result != 0) {
        unit.commit();
        return 1;
    }

    LEERVSV("CIG:NRO_EGRESO", 0, "Forma de generar nro egreso", "Numerica", "1");
    LEERVSV("MCH:Cbte_Bco", 0, "Contabilizar Egresos por Comporbante de Cuenta Bancaria",
            "Numerica", "0");
    LEERVSV("Mch:Detalle", 0, "Detalle de Contabilización por el Tercero", "Numerica", "0");

    // The whole list first: the regeneration reads and writes the same orders.
    const std::string read_orders =
        " SELECT * FROM CIG WHERE  CNSCIG IN(SELECT CNSCIG FROM CIGD  WHERE CNSFCT = " + key +
        " AND " + " ESTADO = " + open + ") ORDER BY CNSCIG";
    std::vector<std::string> orders;
    if (CIG.send_sql(read_orders)) {
        while (CIG.next()) orders.push_back(CIG.CNSCIG.clip());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        failed("ERROR EN SENTENCIA SQL " + rt::clip(read_orders) + " AL ACTUALIZAR FACTURA " +
               number);
        unit.commit();
        return 1;
    }
    for (const std::string& order : orders) {
        const std::string read_order_items =
            " SELECT * FROM CIGD WHERE  CNSCIG = " + FNSQLFMT(order);
        std::string movement;
        if (!CIGD.send_sql(read_order_items)) {
            failed("ERROR EN SENTENCIA SQL " + rt::clip(read_order_items) +
                   " AL ACTUALIZAR FACTURA " + number);
            continue;
        }
        // The first item's TABLACNS stands for the whole order. When it is blank, or the order has
        // no items, there is no movement to make again.
        if (CIGD.next()) movement = CIGD.TABLACNS.clip();
        while (CIGD.next()) {
        }
        if (movement.empty()) continue;
        CIG.clear();
        CIG.CNSCIG = order;
        // The order is loaded into CIG's buffer first, because CREAR_MBC gets no order among its
        // arguments. A failure here ends the loop, while an order whose items cannot be read is
        // only passed over; both give 1 in the end.
        if (!CIG.get(CIG.CIGLLAVE0) || CREAR_MBC("3", 1) != 0) {
            failed("ERROR AL ACTUALIZAR MOVIMIENTO BANCARIO (MBC), FUNCIÓN Crear_MBC()");
            break;
        }
    }
    if (result != 0) {
        unit.commit();
        return 1;
    }
    if (!unit.commit()) {
        traced("ERROR AL ACTUALIZAR FACTURA " + number + " MODIFICADA EN ORDEN DE PAGO " +
               rt::clip(rt::driver_message()));
        return 1;
    }
    return result;
}
